/*
 * Maps content names to files below one root folder, reads them, and keeps parsed documents and
 * finished assets until told to forget them. A name passes CheckName and Inside before it becomes
 * a path to open. LoadDocument parses and caches the JSON, and LoadAsset builds on it; while
 * assets load, reading_ works as a stack of file lists, one per asset in progress. Those lists let
 * Forget drop every asset that depends on a changed file, and generation_ goes up whenever
 * something may have been dropped.
 */
#include "engine/content/ContentDatabase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/ValueCodec.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Opened without waiting and checked before reading: a FIFO or a device where a content file
// should be is refused, not read until something writes to it.
bool ReadRegularFile(const fs::path& path, std::string& text, std::string& error,
                     size_t maxBytes = SIZE_MAX) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means that a step on the way is a file rather than a folder, so the wanted file
        // does not exist either.
        error = errno == ENOENT || errno == ENOTDIR
                    ? "no such file"
                    : std::string("cannot be opened: ") + std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok)
        error = std::string("cannot be read: ") + std::strerror(errno);
    else if (S_ISDIR(st.st_mode))
        error = "is a folder, not a file";
    else if (!S_ISREG(st.st_mode))
        error = "is not a regular file (a pipe, a device or a socket)";
    ok = ok && S_ISREG(st.st_mode);
    // Refused before a byte is read. The shift turns bytes into whole MiB for the message:
    // 67108864 shows as 64.
    if (ok && static_cast<uint64_t>(st.st_size) > maxBytes) {
        error = "is larger than " + std::to_string(maxBytes >> 20) + " MiB";
        ok = false;
    }
    char buf[65536];
    while (ok) {
        // One read may return less than the buffer holds, so the loop runs until 0 marks the end.
        // An interrupted call (EINTR) matches no branch and is tried again. The text is appended
        // to, and after an error it may hold the part read so far.
        ssize_t got = ::read(fd, buf, sizeof buf);
        if (got > 0) {
            text.append(buf, static_cast<size_t>(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            error = std::string("cannot be read: ") + std::strerror(errno);
            ok = false;
        }
    }
    ::close(fd);
    return ok;
}

const char* NounOf(ContentKind kind) {
    switch (kind) {
    case ContentKind::Scene:
        return "scene";
    case ContentKind::Template:
        return "template";
    case ContentKind::Asset:
        return "asset";
    case ContentKind::Config:
        return "configuration file";
    case ContentKind::Sprite:
        return "sprite";
    }
    return "file";
}
} // namespace

ContentDatabase::ContentDatabase(fs::path root) : root_(std::move(root)) {}

const char* ContentDatabase::FolderOf(ContentKind kind) {
    switch (kind) {
    case ContentKind::Scene:
        return "Scenes";
    case ContentKind::Template:
        return "Resources";
    case ContentKind::Asset:
        return "Assets";
    case ContentKind::Config:
        return "Config";
    case ContentKind::Sprite:
        return "Assets/Sprites";
    }
    return "";
}

const char* ContentDatabase::ExtensionOf(ContentKind kind) {
    return kind == ContentKind::Sprite ? ".png" : ".json";
}

// Lets callers give a name with or without its ending: "menu.json" and "menu" both become "menu".
// A name that is nothing but the ending stays as it is, so the result is empty only for an empty
// name.
std::string_view ContentDatabase::WithoutEnding(ContentKind kind, std::string_view name) {
    const std::string_view ending = ExtensionOf(kind);
    if (name.size() > ending.size() && name.ends_with(ending)) name.remove_suffix(ending.size());
    return name;
}

// A sprite "ui/star" gives "Assets/Sprites/ui/star.png". The name is not checked here; PathOf does
// that before a file is opened.
std::string ContentDatabase::FileOf(ContentKind kind, std::string_view name) {
    return std::string(FolderOf(kind)) + "/" + std::string(WithoutEnding(kind, name)) + ExtensionOf(kind);
}

// The name returned is a view into path, so the caller must keep path's characters alive.
// "Config/project" gives Config and "project"; "Clips/jump" gives Asset with the path unchanged.
std::pair<ContentKind, std::string_view> ContentDatabase::AssetPlace(std::string_view path) {
    // Configuration assets live in Config/ beside the other configuration files.
    constexpr std::string_view kConfig = "Config/";
    if (path.substr(0, kConfig.size()) == kConfig) return {ContentKind::Config, path.substr(kConfig.size())};
    return {ContentKind::Asset, path};
}

std::string ContentDatabase::FileOfAsset(std::string_view path) {
    const auto [kind, name] = AssetPlace(path);
    return FileOf(kind, name);
}

// Undoes FileOf: "Assets/Sprites/ui/star.png" gives Sprite and "ui/star". "Assets/Sprites/a.json"
// fails the sprite ending and comes out as the asset "Sprites/a".
std::optional<std::pair<ContentKind, std::string>> ContentDatabase::PlaceOfFile(std::string_view file) {
    // Sprites before assets: their folder lies inside the assets'.
    for (ContentKind kind : {ContentKind::Scene, ContentKind::Template, ContentKind::Sprite,
                             ContentKind::Asset, ContentKind::Config}) {
        const std::string folder = std::string(FolderOf(kind)) + "/";
        const std::string_view ending = ExtensionOf(kind);
        // The strict comparison demands at least one character of name: "Scenes/.json" is 12 long,
        // exactly 7 + 5, and does not match.
        if (file.size() > folder.size() + ending.size() && file.starts_with(folder) && file.ends_with(ending))
            return std::pair{
                kind, std::string(file.substr(folder.size(), file.size() - folder.size() - ending.size()))};
    }
    return std::nullopt;
}

std::optional<fs::path> ContentDatabase::PathOf(ContentKind kind, std::string_view name,
                                                std::string& error) const {
    const std::string n(WithoutEnding(kind, name));
    const std::string shown = "the name '" + n + "'";
    // The check runs on the name as the content uses it, before folder and ending are added, so
    // the message quotes what the author wrote.
    if (!CheckName(shown, n, error)) return std::nullopt;
    return Inside(shown, FileOf(kind, n), error);
}

std::optional<fs::path> ContentDatabase::FilePathOf(std::string_view file, std::string& error) const {
    std::string n(file);
    const std::string shown = "'" + n + "'";
    if (!CheckName(shown, n, error)) return std::nullopt;
    return Inside(shown, fs::path(n), error);
}

bool ContentDatabase::CheckName(const std::string& shown, const std::string& n, std::string& error) {
    auto refuse = [&](const std::string& why) {
        error = shown + " is refused: " + why;
        return false;
    };
    if (n.empty()) return refuse("it is empty");
    // A path handed to the system ends at its first NUL, so the file opened would differ from the
    // name checked here.
    if (n.find('\0') != std::string::npos) return refuse("it contains a NUL character");
    if (n.find('\\') != std::string::npos) return refuse("use '/' between folders");
    if (n.front() == '/') return refuse("it must be relative to the content folder");
    std::stringstream parts(n);
    std::string part;
    while (std::getline(parts, part, '/')) {
        // An empty part comes from a doubled slash, as in "a//b".
        if (part.empty() || part == "." || part == "..")
            return refuse("'" + part + "' would leave the content folder or is not a name");
    }
    // getline yields no empty part after a final slash, so "a/" gets through the loop and is
    // caught here.
    if (n.back() == '/') return refuse("it ends with '/'");
    return true;
}

// Expects a relative path that CheckName has passed: with no ".." in it, only a link can lead it
// out of the root.
std::optional<fs::path> ContentDatabase::Inside(const std::string& shown, const fs::path& rel,
                                                std::string& error) const {
    fs::path p = root_ / rel;
    // A symbolic link must not lead out of the content folder, wherever it is on the way: the kind's
    // folder itself, a folder below it, or the file. Only a name that passes through a link needs
    // resolving: without one it stays below the content folder as written.
    bool linked = false;
    std::error_code ec;
    fs::path walk = root_;
    for (const fs::path& step : rel) {
        walk /= step;
        // Looks at the link itself, not at what it points to. A step that does not exist ends the
        // walk, since nothing can lie below it; opening the file reports that it is missing.
        fs::file_status st = fs::symlink_status(walk, ec);
        if (ec || !fs::exists(st)) break;
        if (fs::is_symlink(st)) {
            linked = true;
            break;
        }
    }
    if (linked) {
        auto refuse = [&](const char* why) {
            error = shown + " is refused: " + why;
            return std::nullopt;
        };
        // The root is resolved too, because it may itself be reached through a link, and its
        // written form would then not match the resolved target.
        fs::path canonRoot = fs::weakly_canonical(root_, ec);
        fs::path canon = ec ? fs::path() : fs::weakly_canonical(p, ec);
        if (ec) return refuse("it passes through a link that cannot be followed");
        // With the root at /c, a target /c/x gives "x" and stays inside, while /d gives "../d" and
        // is refused.
        auto inside = canon.lexically_relative(canonRoot);
        if (inside.empty() || *inside.begin() == "..") return refuse("it leads outside the content folder");
    }
    return p;
}

bool ContentDatabase::ReadFile(std::string_view file, std::string& bytes, std::string& error) const {
    auto path = FilePathOf(file, error);
    if (!path) return false;
    // A refusal from FilePathOf already names the file, so only a reading error gets the name put
    // in front.
    if (!ReadRegularFile(*path, bytes, error, kMaxFileBytes)) {
        error = "'" + std::string(file) + "': " + error;
        return false;
    }
    return true;
}

bool ContentDatabase::ReadFile(std::string_view file, std::string& bytes, ContentError& error) const {
    std::string reason;
    auto path = FilePathOf(file, reason);
    if (path && ReadRegularFile(*path, bytes, reason, kMaxFileBytes)) return true;
    // ContentError has its own member for the file, so the reason goes in without that prefix.
    error = {std::string(file), "", reason};
    return false;
}

std::shared_ptr<const ContentDocument> ContentDatabase::LoadDocument(ContentKind kind, std::string_view name,
                                                                     std::vector<ContentError>& errors) {
    std::string key = std::string(FolderOf(kind)) + "/" + std::string(name);
    // Only documents that passed every step below are in the cache. A failure is not remembered,
    // so the next call tries the file again and reports it again.
    if (auto it = documents_.find(key); it != documents_.end()) return it->second;
    std::string error;
    auto path = PathOf(kind, name, error);
    std::string file = FileOf(kind, name);
    if (!path) {
        errors.push_back({file, "", error});
        return nullptr;
    }
    std::string text;
    if (!ReadRegularFile(*path, text, error)) {
        errors.push_back({file, "", error});
        return nullptr;
    }
    std::optional<Json> json = ParseContentJson(text, file, errors);
    if (!json) return nullptr;
    auto doc = std::make_shared<ContentDocument>();
    doc->file = file;
    doc->json = std::move(*json);
    documents_[key] = doc;
    return doc;
}

std::shared_ptr<const Template> ContentDatabase::LoadTemplate(std::string_view name,
                                                              std::vector<ContentError>& errors) {
    auto doc = LoadDocument(ContentKind::Template, name, errors);
    if (!doc) return nullptr;
    // The Template is new on each call; the parsed document inside it is the cached one.
    auto t = std::make_shared<Template>();
    t->name = std::string(name);
    t->document = std::move(doc);
    return t;
}

// An empty result means that the name is fine. The test follows links and wants a regular file, so
// it is stricter than Has, for which a folder or a broken link is there too.
std::string ContentDatabase::NameProblem(ContentKind kind, std::string_view name) const {
    std::string error;
    auto path = PathOf(kind, name, error);
    if (!path) return error;
    std::error_code ec;
    if (fs::is_regular_file(*path, ec)) return {};
    return std::string("no ") + NounOf(kind) + " '" + std::string(name) + "' (" + FileOf(kind, name) + ")";
}

bool ContentDatabase::Has(ContentKind kind, std::string_view name) const {
    std::string error;
    auto path = PathOf(kind, name, error);
    // A name that is refused stands for something the author meant to be there.
    if (!path) return true;
    std::error_code ec;
    // Does not follow a final link, so a broken one counts as present and its problem comes out
    // when it is loaded.
    return fs::exists(fs::symlink_status(*path, ec));
}

void ContentDatabase::SetChecker(std::function<void(const ContentError&)> report) {
    checker_ = std::move(report);
}

void ContentDatabase::Report(const std::vector<ContentError>& warnings) {
    for (const ContentError& w : warnings) {
        if (checker_)
            checker_(w);
        else
            Log::Warning(w.ToString());
    }
}

// The functions set here capture this database, so the context must not call them once the
// database is gone. Names are checked only when a checker is set.
void ContentDatabase::BindAssets(ReadContext& ctx) {
    if (checker_)
        ctx.checkName = [this](ContentKind kind, const std::string& name) { return NameProblem(kind, name); };
    ctx.readFile = [this](const std::string& file, std::string& bytes, std::string& error) {
        // Noted before reading, so that the file counts as a dependency even when the read fails.
        Read({file});
        return ReadFile(file, bytes, error);
    };
    ctx.loadAsset = [this](const std::string& path, std::string& error) -> std::shared_ptr<Asset> {
        std::vector<ContentError> errors;
        auto asset = LoadAsset(path, errors);
        if (!asset) {
            error = "cannot load the asset '" + path + "'";
            // The context takes a single string, so only the first of the nested asset's errors is
            // passed on.
            if (!errors.empty()) error += ": " + errors.front().ToString();
        }
        return asset;
    };
}

// Adds to the innermost asset being loaded and does nothing when none is. LoadAsset carries the
// names outward.
void ContentDatabase::Read(const std::vector<std::string>& files) {
    if (!reading_.empty()) reading_.back().insert(reading_.back().end(), files.begin(), files.end());
}

std::shared_ptr<Asset> ContentDatabase::LoadAsset(std::string_view path, std::vector<ContentError>& errors) {
    std::string key(path);
    if (auto it = assets_.find(key); it != assets_.end()) {
        // An asset served from the cache still hands its files to the one that asked for it, which
        // would otherwise miss them as dependencies.
        Read(assetFiles_[key]);
        return it->second;
    }
    // What the asset reads (its file, its media, the assets it uses and what they read) is kept with
    // it, so that an edit of any of them forgets it.
    reading_.emplace_back();
    // If asset A uses B and B reads b.png, B gathers B.json and b.png in its own list. That list
    // is popped and then appended to A's, so a change to b.png drops both.
    std::shared_ptr<Asset> asset = ReadAsset(key, errors);
    std::vector<std::string> files = std::move(reading_.back());
    reading_.pop_back();
    // Has to come after the pop, to reach the enclosing asset's list, and before the move below,
    // which empties files. It also runs for an asset that failed.
    Read(files);
    if (asset) assetFiles_[key] = std::move(files);
    return asset;
}

std::shared_ptr<Asset> ContentDatabase::ReadAsset(const std::string& key, std::vector<ContentError>& errors) {
    // An asset enters the cache only once it is finished, so a loop such as A to B to A would not
    // be stopped there and would recurse without end. This set holds the assets whose fields are
    // being read.
    if (loadingAssets_.count(key)) {
        errors.push_back({key + ".json", "", "the asset refers back to itself"});
        return nullptr;
    }
    const auto [kind, name] = AssetPlace(key);
    // Noted before the document is loaded, so the file is listed even if it is missing or does not
    // parse.
    Read({FileOf(kind, name)});
    auto doc = LoadDocument(kind, name, errors);
    if (!doc) return nullptr;
    ReadContext ctx(doc->file);
    ctx.allowReferences = false;
    BindAssets(ctx);
    const Json& j = doc->json;
    if (!j.is_object()) {
        ctx.Expected("an object {\"type\": ..., \"fields\": {...}}", j);
        errors = ctx.TakeErrors();
        return nullptr;
    }
    const TypeInfo* type = nullptr;
    if (!j.contains("type") || !j["type"].is_string()) {
        ReadContext::Scope s(ctx, "type");
        ctx.Error("expected the asset's type name");
    } else {
        type = TypeRegistry::Find(j["type"].get<std::string>());
        ReadContext::Scope s(ctx, "type");
        if (!type || !type->createAsset)
            ctx.Error("unknown asset type '" + j["type"].get<std::string>() + "'");
    }
    // Runs even when the type is wrong, so that one load reports the unknown members as well.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "type" && it.key() != "fields" && it.key() != "comment") {
            ReadContext::Scope s(ctx, it.key());
            ctx.Error("unknown member '" + it.key() +
                      "' (an asset has \"type\", \"fields\" and \"comment\")");
        }
    std::shared_ptr<Asset> asset;
    if (type && type->createAsset) {
        asset = type->createAsset();
        asset->assetPath_ = key;
        if (j.contains("fields")) {
            ReadContext::Scope s(ctx, "fields");
            // The key stays in the set just while the fields are read, which is when loadAsset can
            // bring in further assets. Removing it afterwards lets a failed asset be tried again.
            loadingAssets_.insert(key);
            ReadRecordFields(*type, type->fromAsset(asset.get()), j["fields"], ctx);
            loadingAssets_.erase(key);
            // Shared records named by "$id" and used by {"ref": "#id"} within the asset.
            ctx.ResolveReferences();
        }
        // AfterLoad sees only fields that were read without an error, so it need not allow for
        // half-filled ones.
        if (!ctx.hasErrors()) {
            ReadContext::Scope s(ctx, "fields");
            asset->AfterLoad(ctx);
        }
    }
    // Warnings are passed on before the error test, so those of a failing asset are heard too.
    Report(ctx.TakeWarnings());
    if (ctx.hasErrors()) {
        auto e = ctx.TakeErrors();
        errors.insert(errors.end(), e.begin(), e.end());
        return nullptr;
    }
    // Reached only without errors; from here on, loads of this path share the one instance.
    assets_[key] = asset;
    return asset;
}

// Gives names as the loaders take them: relative to the kind's folder, with '/' between parts and
// without the ending. A missing folder gives an empty list.
std::vector<std::string> ContentDatabase::List(ContentKind kind) const {
    std::vector<std::string> out;
    fs::path base = root_ / FolderOf(kind);
    std::error_code ec;
    if (!fs::is_directory(base, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(base, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (ec) break;
        // Anything but a folder: a pipe or a broken link named like a content file is reported when
        // it is loaded, not passed over.
        std::error_code statError;
        // The ending also keeps sprites out of the asset list, although their folder lies inside
        // the assets'. A link to a folder counts as a folder and is passed over.
        if (it->is_directory(statError) || it->path().extension() != ExtensionOf(kind)) continue;
        fs::path rel = it->path().lexically_relative(base);
        // Removes only the last ending: "a.b.json" is listed as "a.b".
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    // The file system promises no order, so sorting makes the result the same on every run.
    std::sort(out.begin(), out.end());
    return out;
}

// Assets and documents already handed out live on through their shared pointers; a later load
// makes new instances beside them.
void ContentDatabase::ClearCache() {
    documents_.clear();
    assets_.clear();
    assetFiles_.clear();
    ++generation_;
}

void ContentDatabase::Forget(const std::vector<std::string>& files) {
    const std::unordered_set<std::string> changed(files.begin(), files.end());
    // A document depends on its own file alone, an asset on its whole list. When only a picture
    // changes, the asset using it is dropped while its JSON document stays cached for the rebuild.
    std::erase_if(documents_, [&](const auto& d) { return changed.contains(d.second->file); });
    std::erase_if(assets_, [&](const auto& a) {
        const std::vector<std::string>& read = assetFiles_[a.first];
        return std::any_of(read.begin(), read.end(),
                           [&](const std::string& f) { return changed.contains(f); });
    });
    // The lists go last, because the test above reads them to decide which assets to drop.
    std::erase_if(assetFiles_, [&](const auto& a) { return !assets_.contains(a.first); });
    ++generation_;
}

} // namespace engine
