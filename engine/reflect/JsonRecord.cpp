/*
 * Turns a record into JSON and back through its TypeInfo, one field at a time. Reading parses the
 * text first, then looks up each member's field and lets it read the value into the record; what
 * goes wrong gathers in one ReadContext and is joined into the result at the end.
 */
#include "engine/reflect/JsonRecord.h"

#include "engine/core/Log.h"

namespace engine {

Json RecordToJson(const TypeInfo& type, const void* record) {
    WriteContext ctx;
    return WriteRecordFields(type, record, ctx);
}

// Fields are written straight into record, so a strict read that fails may already have changed
// some; FromJsonOverwrite therefore passes a copy.
JsonReadResult RecordFromJson(const TypeInfo& type, void* record, std::string_view text, bool lenient) {
    JsonReadResult result;
    // A lenient read loses only the member whose number is past range, not the whole record.
    ParsedJson parsed = ParseJson(text, lenient ? JsonNumbers::PastRangeAsNull : JsonNumbers::Strict);
    if (!parsed.ok()) return {false, "not valid JSON: " + parsed.error, {}};
    // Saved records always kept the last of a member given twice; they still do, but say so.
    for (const JsonDuplicate& d : parsed.duplicates)
        Log::Warning("A saved record gives '" + d.key + "' twice (at " + d.path +
                     "); the last value is kept");
    const Json& j = parsed.value;
    if (!j.is_object()) return {false, "expected a JSON object, got " + DescribeJson(j), {}};
    ReadContext ctx;
    ctx.strictFields = false;
    ctx.allowReferences = false;
    WriteContext wctx;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = type.FindField(it.key());
        if (!f) continue;
        ReadContext::Scope s(ctx, it.key());
        // Errors pile up over all members, so only a count that grew blames this one.
        size_t before = ctx.errors().size();
        // Taken before the read, since a failed one may leave the field half changed.
        Json old = lenient ? f->write(record, wctx) : Json();
        f->read(record, it.value(), ctx);
        if (ctx.errors().size() != before && lenient) {
            // A separate context keeps errors of the restore out of the result.
            ReadContext restore;
            restore.strictFields = false;
            f->read(record, old, restore);
            result.skipped.push_back(it.key());
        }
    }
    if (ctx.hasErrors()) {
        // Lenient with two bad members: ok stays true, and error names both, joined by "; ".
        result.ok = lenient;
        const auto& e = ctx.errors().front();
        result.error = e.path + ": " + e.message;
        for (size_t i = 1; i < ctx.errors().size(); ++i)
            result.error += "; " + ctx.errors()[i].path + ": " + ctx.errors()[i].message;
    }
    return result;
}

// Copies by way of JSON; unknown names are passed over and read errors dropped.
void CopyRecordFields(const TypeInfo& type, void* to, const void* from,
                      const std::vector<std::string>& names) {
    WriteContext wctx;
    for (const auto& name : names) {
        const FieldInfo* f = type.FindField(name);
        if (!f) continue;
        ReadContext ctx;
        ctx.strictFields = false;
        f->read(to, f->write(from, wctx), ctx);
    }
}

} // namespace engine
