#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/ContentKind.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/ReadContext.h"

namespace engine {

// A parsed content file, cached by the database.
struct ContentDocument {
    std::string file; // relative to the content folder, for error messages
    Json json;
};

// A template (prefab) from content/Resources/, ready to be instantiated.
struct Template {
    std::string name;
    std::shared_ptr<const ContentDocument> document;
};

// The content folder: scenes, templates, assets and configuration, by name, never outside it.
class ContentDatabase {
public:
    explicit ContentDatabase(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // The file of a name; empty with a reason when the name would leave the folder or is malformed.
    std::optional<std::filesystem::path> PathOf(ContentKind kind, std::string_view name,
                                                std::string& error) const;
    static const char* FolderOf(ContentKind kind);
    static const char* ExtensionOf(ContentKind kind); // ".json", or ".png" for a sprite
    // The file of a name below the content folder ("Assets/Sprites/Coin.png"); a name may end in
    // its kind's ending already ("Coin.png").
    static std::string FileOf(ContentKind kind, std::string_view name);
    // The file an asset's path reads: "Anim/Wave" is Assets/Anim/Wave.json, and a configuration
    // asset "Config/Tuning" is Config/Tuning.json.
    static std::string FileOfAsset(std::string_view path);
    // The kind and name a file below the content folder stands for ("Resources/Levels/Level1.json"
    // is the template "Levels/Level1"), or nothing for a file no name leads to (a sound, say).
    static std::optional<std::pair<ContentKind, std::string>> PlaceOfFile(std::string_view file);
    // A media file named by content ("Audio/coin.wav", below the content folder), with the same
    // refusals as a name.
    std::optional<std::filesystem::path> FilePathOf(std::string_view file, std::string& error) const;
    // Its bytes; false with the reason, naming the file, when it cannot be read.
    bool ReadFile(std::string_view file, std::string& bytes, std::string& error) const;
    // The same, the reason given as an error of the file, as `zuno check` lists it.
    bool ReadFile(std::string_view file, std::string& bytes, ContentError& error) const;
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;
    // Why a name the game will look up does not lead to a file, or nothing when it does.
    std::string NameProblem(ContentKind kind, std::string_view name) const;
    // Whether anything stands under the name: a file, or what a load refuses (a folder, a pipe, a
    // broken link). An optional configuration file that is not there at all means its defaults.
    bool Has(ContentKind kind, std::string_view name) const;

    std::shared_ptr<const ContentDocument> LoadDocument(ContentKind kind, std::string_view name,
                                                        std::vector<ContentError>& errors);
    std::shared_ptr<const Template> LoadTemplate(std::string_view name, std::vector<ContentError>& errors);

    // One instance per path, shared by all users.
    std::shared_ptr<Asset> LoadAsset(std::string_view path, std::vector<ContentError>& errors);
    template <class T>
    std::shared_ptr<T> LoadAsset(std::string_view path, std::vector<ContentError>& errors) {
        return std::dynamic_pointer_cast<T>(LoadAsset(path, errors));
    }
    // Fills a ReadContext's hooks from this database: assets, and names while checking.
    void BindAssets(ReadContext& ctx);

    // Problems a load got past (ReadContext::Warning) go to the log as warnings. A checker takes
    // them instead, and has the names the game will look up checked as they are read.
    void SetChecker(std::function<void(const ContentError&)> report);
    void Report(const std::vector<ContentError>& warnings);

    // Names of every file of a kind, for the checker ("Levels/Level1").
    std::vector<std::string> List(ContentKind kind) const;

    // Forgets every document and asset read so far, so that the next load reads the files again.
    void ClearCache();
    // Forgets what these files (below the content folder) were read into: their documents, and
    // every asset that read one of them, itself or through a file or asset it uses. The rest
    // stays shared as it is, such as a record the game keeps its running state in.
    void Forget(const std::vector<std::string>& files);
    // Counts the cache clearings and forgettings: what keeps things made from content (the
    // window's sprite textures) compares it to know they may be stale.
    uint64_t generation() const { return generation_; }

private:
    static std::string_view WithoutEnding(ContentKind kind, std::string_view name);
    // The folder and name an asset's path stands for.
    static std::pair<ContentKind, std::string_view> AssetPlace(std::string_view path);
    static bool CheckName(const std::string& shown, const std::string& name, std::string& error);
    std::shared_ptr<Asset> ReadAsset(const std::string& key, std::vector<ContentError>& errors);
    // Notes files as read by the assets being loaded.
    void Read(const std::vector<std::string>& files);
    std::optional<std::filesystem::path> Inside(const std::string& shown, const std::filesystem::path& rel,
                                                std::string& error) const;

    std::filesystem::path root_;
    std::unordered_map<std::string, std::shared_ptr<const ContentDocument>> documents_;
    std::unordered_map<std::string, std::shared_ptr<Asset>> assets_;
    std::unordered_set<std::string> loadingAssets_;
    std::unordered_map<std::string, std::vector<std::string>> assetFiles_; // what each asset read
    std::vector<std::vector<std::string>> reading_; // the files of the assets being loaded, innermost last
    std::function<void(const ContentError&)> checker_;
    uint64_t generation_ = 0;
};

} // namespace engine
