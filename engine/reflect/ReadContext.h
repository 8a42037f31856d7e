#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/ContentKind.h"
#include "engine/reflect/Json.h"

namespace engine {

class Object;
class Asset;
struct TypeInfo;
enum class ArgKind : uint8_t;

// One problem found while reading content: which file, where in it, and what was expected.
struct ContentError {
    std::string file;
    std::string path;
    std::string message;
    std::string ToString() const;
};

// Carries the state of one read: the JSON path for error messages, the errors found so far,
// and references that can only be resolved once every object of the file exists.
class ReadContext {
public:
    explicit ReadContext(std::string file = "") : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    std::string path() const;
    void Error(std::string message);
    void Expected(std::string_view what, const Json& got);
    bool hasErrors() const { return !errors_.empty(); }
    const std::vector<ContentError>& errors() const { return errors_; }
    std::vector<ContentError> TakeErrors() { return std::move(errors_); }
    // A problem the read got past (a value replaced by a sound one): reported, but the read still
    // succeeds. The game logs it as a warning; `zuno check` counts it as an error.
    void Warning(std::string message);
    std::vector<ContentError> TakeWarnings() { return std::move(warnings_); }
    // Takes over the errors and warnings of a read nested in this one (a template instance's).
    void AddProblemsOf(const ReadContext& inner);

    // A name the game looks up by itself when it runs (a level's template, say). It is looked up
    // now only when a checker asked for it (ContentDatabase::SetChecker); a missing one is a warning.
    void UseName(ContentKind kind, const std::string& name);

    class Scope {
    public:
        Scope(ReadContext& ctx, std::string segment) : ctx_(ctx) { ctx_.path_.push_back(std::move(segment)); }
        Scope(ReadContext& ctx, size_t index) : Scope(ctx, std::to_string(index)) {}
        ~Scope() { ctx_.path_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadContext& ctx_;
    };

    // Unknown members are errors in authored content, and ignored in saved records.
    bool strictFields = true;
    // Saved records hold no references to scene objects.
    bool allowReferences = true;
    // The argument a sender passes to the calls being read (a slider's value), so that a call
    // that authors none may still name an operation that takes one.
    ArgKind dynamicArgument{};

    // Local ids ("#player") of the file being read, filled as objects are built.
    using Assign = std::function<std::string(Object* target)>;
    void AddReference(const std::string& id, Assign assign);
    void DefineId(const std::string& id, Object* object);
    Object* FindId(const std::string& id) const;

    using AssignShared =
        std::function<std::string(const std::shared_ptr<void>& record, const TypeInfo& type)>;
    void AddSharedReference(const std::string& id, AssignShared assign);
    void DefineShared(const std::string& id, std::shared_ptr<void> record, const TypeInfo& type);

    // Runs every pending reference; the ones that do not resolve become errors.
    void ResolveReferences();

    std::function<std::shared_ptr<Asset>(const std::string& path, std::string& error)> loadAsset;
    // Reads a media file below the content folder (a clip's sound); false with the reason.
    std::function<bool(const std::string& file, std::string& bytes, std::string& error)> readFile;
    // Gives why a name does not resolve, or nothing when it does.
    std::function<std::string(ContentKind kind, const std::string& name)> checkName;

private:
    struct Pending {
        std::string id;
        std::string path;
        Assign assign;
        AssignShared assignShared;
    };
    std::string file_;
    std::vector<std::string> path_;
    std::vector<ContentError> errors_;
    std::vector<ContentError> warnings_;
    std::unordered_map<std::string, Object*> ids_;
    std::unordered_map<std::string, std::pair<std::shared_ptr<void>, const TypeInfo*>> shared_;
    std::vector<Pending> pending_;
};

class WriteContext {
public:
    // How a reference to a scene object is written; by default as the target's name.
    std::function<Json(const Object* target)> writeReference;
};

std::string DescribeJson(const Json& value);

// Parses authored JSON (content, scripts): text that is no JSON, or that gives a member twice, is
// an error of the file; then nothing is parsed.
std::optional<Json> ParseContentJson(std::string_view text, const std::string& file,
                                     std::vector<ContentError>& errors);

} // namespace engine
