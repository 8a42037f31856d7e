/*
 * Collects the problems met while content is read, and settles references by id once the reading
 * is done. Readers open scopes that push and pop path segments, and a new error or warning is
 * stamped with the path open at that moment. References wait in a pending list while ids are being
 * defined, so ResolveReferences() has to run after the last definition. The remaining functions
 * parse JSON text, word values and argument kinds for messages, and search a TypeInfo.
 */
#include "engine/reflect/ReadContext.h"

#include "engine/reflect/TypeInfo.h"

namespace engine {

// Gives, for example, "level.json at /items/2: expected a number, got null"; the "at" part drops
// out when the path is empty.
std::string ContentError::ToString() const {
    std::string out = file.empty() ? std::string("<input>") : file;
    if (!path.empty()) out += " at " + path;
    out += ": " + message;
    return out;
}

// Open scopes "items", 2 and "pos" give "/items/2/pos"; with no scope open the result is "/", the
// root of the file.
std::string ReadContext::path() const {
    if (path_.empty()) return "/";
    std::string out;
    for (const auto& p : path_) out += "/" + p;
    return out;
}

void ReadContext::Error(std::string message) {
    errors_.push_back({file_, path(), std::move(message)});
}

void ReadContext::Expected(std::string_view what, const Json& got) {
    Error("expected " + std::string(what) + ", got " + DescribeJson(got));
}

void ReadContext::Warning(std::string message) {
    warnings_.push_back({file_, path(), std::move(message)});
}

// The entries are copied with the file and path they already carry, so they still point into the
// inner read rather than to the place that started it.
void ReadContext::AddProblemsOf(const ReadContext& inner) {
    errors_.insert(errors_.end(), inner.errors_.begin(), inner.errors_.end());
    warnings_.insert(warnings_.end(), inner.warnings_.begin(), inner.warnings_.end());
}

void ReadContext::UseName(ContentKind kind, const std::string& name) {
    if (!checkName) return;
    if (std::string problem = checkName(kind, name); !problem.empty()) Warning(std::move(problem));
}

// The path is stored now because the scopes that form it will have closed by the time the
// reference is resolved.
void ReadContext::AddReference(const std::string& id, Assign assign) {
    pending_.push_back({id, path(), std::move(assign), {}});
}

// emplace keeps the first object under a repeated id, so references go on resolving to that one
// while the repeat is reported.
void ReadContext::DefineId(const std::string& id, Object* object) {
    if (!ids_.emplace(id, object).second) Error("the id '" + id + "' is used twice in this file");
}

Object* ReadContext::FindId(const std::string& id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
}

void ReadContext::AddSharedReference(const std::string& id, AssignShared assign) {
    pending_.push_back({id, path(), {}, std::move(assign)});
}

// An id held by an object is refused before emplace is tried. Only the address of the type is
// kept, so the TypeInfo must outlive this context.
void ReadContext::DefineShared(const std::string& id, std::shared_ptr<void> record, const TypeInfo& type) {
    if (ids_.count(id) || !shared_.emplace(id, std::make_pair(std::move(record), &type)).second)
        Error("the id '" + id + "' is used twice in this file");
}

void ReadContext::ResolveReferences() {
    for (auto& p : pending_) {
        std::string err;
        // Each entry has just one of its two callbacks set, and which one decides whether the id
        // is sought among objects or among shared records.
        if (p.assign) {
            auto it = ids_.find(p.id);
            if (it == ids_.end()) {
                err = shared_.count(p.id)
                          ? "'#" + p.id + "' is a record, expected an object or component"
                          : "dangling reference '#" + p.id + "': no object or component has that id";
            } else {
                err = p.assign(it->second);
            }
        } else {
            auto it = shared_.find(p.id);
            if (it == shared_.end())
                err = "dangling reference '#" + p.id + "': no shared record has that id";
            else
                err = p.assignShared(it->second.first, *it->second.second);
        }
        // Error() would stamp the path open now, so the entry is built by hand with the path saved
        // when the reference was read.
        if (!err.empty()) errors_.push_back({file_, p.path, err});
    }
    // Without this a second call would run the same assignments and report the same errors again.
    pending_.clear();
}

std::string DescribeJson(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "the number " + value.dump();
    case Json::value_t::string: {
        std::string s = value.get<std::string>();
        // If a three-byte character fills bytes 39 to 41, byte 40 is a continuation byte, so the
        // cut moves back to 39 and the whole character is left out.
        if (s.size() > 40) {
            // Cut between characters: half a UTF-8 sequence would make dump() throw.
            size_t cut = 40;
            while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
            s = s.substr(0, cut) + "...";
        }
        return "the string " + Json(s).dump();
    }
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    default:
        return "a " + std::string(value.type_name());
    }
}

std::optional<Json> ParseContentJson(std::string_view text, const std::string& file,
                                     std::vector<ContentError>& errors) {
    ParsedJson parsed = ParseJson(text);
    if (!parsed.ok()) {
        errors.push_back({file, "", "not valid JSON: " + parsed.error});
        return std::nullopt;
    }
    // The parser would keep the last one, where the author may have meant either.
    for (const JsonDuplicate& d : parsed.duplicates)
        errors.push_back({file, d.path, "the member '" + d.key + "' is given twice in one object"});
    // Refused only after the loop, so that one pass reports every repeated member.
    if (!parsed.duplicates.empty()) return std::nullopt;
    return std::move(parsed.value);
}

// The cast relies on ArgKind listing its values in the same order as the alternatives of CallArg:
// a float is alternative 2 and ArgKind::Float is 2. Change both lists together.
ArgKind KindOf(const CallArg& arg) {
    return static_cast<ArgKind>(arg.index());
}

const char* ToString(ArgKind kind) {
    switch (kind) {
    case ArgKind::None:
        return "no argument";
    case ArgKind::Int:
        return "an int";
    case ArgKind::Float:
        return "a float";
    case ArgKind::String:
        return "a string";
    case ArgKind::Bool:
        return "a bool";
    case ArgKind::Object:
        return "an object";
    }
    return "?";
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const auto& m : methods)
        if (m.name == method) return &m;
    return nullptr;
}

// Types are compared by address, which works because the registry keeps one TypeInfo per C++ type.
// A type counts as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

} // namespace engine
