/*
 * Keeps notification channels and a schedule as one JSON entry in the platform's key-value store.
 * Each operation opens a Book, which parses the entry and delivers whatever is due, then works on
 * that copy and passes it to Keep, which writes it back only if it is dirty. Paths that change
 * nothing themselves must still call Keep, or notifications just logged as delivered would stay in
 * the store and be delivered again. Damaged parts are dropped with a warning while the rest is
 * loaded.
 */
#include "engine/platform/HeadlessNotifications.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <utility>

#include "engine/reflect/Json.h"

namespace engine {

namespace {

constexpr int kVersion = 1;
constexpr const char* kTimePattern = "yyyy-MM-dd HH:mm:ss.fff";

// Names the place for warnings; a store that lives in memory has an empty path.
std::string Where() {
    const auto& file = Platform::store().file();
    return (file.empty() ? std::string("key-value store") : file.string()) + ", entry " +
           std::string(HeadlessNotifications::kStoreKey);
}

std::string Shown(const LocalDateTime& t) {
    return Format(t, "yyyy-MM-dd HH:mm:ss");
}

// The inverse of Format with kTimePattern, without sscanf's undefined overflow.
bool ParseTime(const std::string& text, LocalDateTime& out) {
    // Field i must be followed by separators[i]. The '\0' marks the last field, after which the
    // text has to end, so trailing characters are refused.
    int* fields[] = {&out.year, &out.month, &out.day, &out.hour, &out.minute, &out.second, &out.millisecond};
    const char separators[] = {'-', '-', ' ', ':', ':', '.', '\0'};
    const char* p = text.data();
    const char* end = p + text.size();
    for (size_t i = 0; i < std::size(fields); ++i) {
        auto [next, ec] = std::from_chars(p, end, *fields[i]);
        // A number too large for int is an error here too. Widths are not checked: "7" and "07"
        // read alike.
        if (ec != std::errc()) return false;
        p = next;
        if (separators[i] == '\0') return p == end;
        if (p == end || *p != separators[i]) return false;
        ++p;
    }
    return false;
}

// Reads fields of one JSON object; any missing or mistyped field marks the whole entry bad.
class Fields {
public:
    // Keeps a reference, so the JSON object must outlive this reader.
    explicit Fields(const Json& object) : object(object), good(object.is_object()) {}

    bool ok() const { return good; }

    // On failure out keeps its value; callers read all fields and check ok() once at the end.
    void String(const char* name, std::string& out) {
        const Json* v = Find(name);
        if (v && v->is_string())
            out = v->get<std::string>();
        else
            good = false;
    }
    void Bool(const char* name, bool& out) {
        const Json* v = Find(name);
        if (v && v->is_boolean())
            out = v->get<bool>();
        else
            good = false;
    }
    void PositiveInt(const char* name, int& out) {
        const Json* v = Find(name);
        // Negative and fractional numbers are not unsigned and are refused. The range is checked
        // in 64 bits before the cast, so 4294967297 fails instead of wrapping to 1.
        if (v && v->is_number_unsigned() && v->get<uint64_t>() >= 1 && v->get<uint64_t>() <= INT_MAX)
            out = static_cast<int>(v->get<uint64_t>());
        else
            good = false;
    }
    void Time(const char* name, LocalDateTime& out) {
        std::string text;
        String(name, text);
        if (good && !ParseTime(text, out)) good = false;
    }
    template <NamedEnum E> void Enum(const char* name, E& out) {
        std::string text;
        String(name, text);
        if (good && !ParseEnum(text, out)) good = false;
    }

private:
    const Json* Find(const char* name) {
        // After the first failure every later lookup finds nothing, so a bad entry stays bad.
        if (!good) return nullptr;
        auto it = object.find(name);
        return it == object.end() ? nullptr : &*it;
    }

    const Json& object;
    bool good;
};

// The keys must match those FromJson reads: every field is required there, so renaming one makes
// stored channels unreadable.
Json ToJson(const NotificationChannel& c) {
    return {{"id", c.id},
            {"name", c.name},
            {"description", c.description},
            {"importance", ToString(c.importance)},
            {"canBypassDoNotDisturb", c.canBypassDoNotDisturb},
            {"showBadge", c.showBadge},
            {"enableLights", c.enableLights},
            {"enableVibration", c.enableVibration},
            {"lockScreenVisibility", ToString(c.lockScreenVisibility)}};
}

bool FromJson(const Json& j, NotificationChannel& c) {
    Fields f(j);
    f.String("id", c.id);
    f.String("name", c.name);
    f.String("description", c.description);
    f.Enum("importance", c.importance);
    f.Bool("canBypassDoNotDisturb", c.canBypassDoNotDisturb);
    f.Bool("showBadge", c.showBadge);
    f.Bool("enableLights", c.enableLights);
    f.Bool("enableVibration", c.enableVibration);
    f.Enum("lockScreenVisibility", c.lockScreenVisibility);
    // An empty id is refused, the same rule RegisterChannel applies.
    return f.ok() && !c.id.empty();
}

Json ToJson(const ScheduledNotification& n) {
    return {{"number", n.number},
            {"channel", n.channel},
            {"title", n.content.title},
            {"text", n.content.text},
            {"smallIcon", n.content.smallIcon},
            {"largeIcon", n.content.largeIcon},
            {"fireTime", Format(n.fireTime, kTimePattern)}};
}

bool FromJson(const Json& j, ScheduledNotification& n) {
    Fields f(j);
    f.PositiveInt("number", n.number);
    f.String("channel", n.channel);
    f.String("title", n.content.title);
    f.String("text", n.content.text);
    f.String("smallIcon", n.content.smallIcon);
    f.String("largeIcon", n.content.largeIcon);
    f.Time("fireTime", n.fireTime);
    if (!f.ok()) return false;
    // ParseTime checks no ranges. This round trip, which Schedule also makes, puts loaded and new
    // times in the same form.
    n.fireTime = FromEpochMilliseconds(ToEpochMilliseconds(n.fireTime));
    return true;
}

// Ties go to the lower number: #3 comes before #5 when both fire at the same millisecond. Numbers
// in a schedule are unique, so the order is total.
bool Sooner(const ScheduledNotification& a, const ScheduledNotification& b) {
    const int64_t ta = ToEpochMilliseconds(a.fireTime);
    const int64_t tb = ToEpochMilliseconds(b.fireTime);
    return ta != tb ? ta < tb : a.number < b.number;
}

} // namespace

// One call's working copy of the stored entry. Whoever changes it must set dirty, or Keep discards
// the change; Allocate leaves that to its caller.
struct HeadlessNotifications::Book {
    // The next number to hand out; numbers are never reused while one is waiting.
    int next = 1;
    std::vector<NotificationChannel> channels;
    // Sorted by Sooner once read, with no number twice.
    std::vector<ScheduledNotification> scheduled;
    // Differs from what the store holds.
    bool dirty = false;

    // The pointer goes into the vector, so adding a channel can invalidate it.
    NotificationChannel* FindChannel(const std::string& id) {
        auto it = std::find_if(channels.begin(), channels.end(), [&](const auto& c) { return c.id == id; });
        return it == channels.end() ? nullptr : &*it;
    }
    bool InUse(int number) const {
        return std::any_of(scheduled.begin(), scheduled.end(),
                           [&](const auto& n) { return n.number == number; });
    }
    // Takes the first free number from next onwards, going from INT_MAX back to 1. With next at 5
    // while 5 and 6 are waiting, it returns 7 and leaves next at 8.
    int Allocate() {
        int n = next;
        while (n < 1 || InUse(n)) n = n == INT_MAX ? 1 : n + 1;
        next = n == INT_MAX ? 1 : n + 1;
        return n;
    }

    void Read(const std::string& text) {
        const ParsedJson parsed = ParseJson(text);
        const Json& doc = parsed.value;
        // The last one is kept, and the schedule written back without the other.
        for (const JsonDuplicate& d : parsed.duplicates) {
            Log::Warning(Where() + ": '" + d.key + "' is given twice (at " + d.path +
                         "); the last one is kept");
            dirty = true;
        }
        const auto version = doc.is_object() ? doc.find("version") : doc.end();
        if (!doc.is_object() || version == doc.end() || *version != kVersion) {
            Log::Warning(Where() +
                         ": not a notification schedule this build can read; starting an empty one");
            // Makes Keep replace the entry with an empty schedule, so the warning does not come
            // back on every call.
            dirty = true;
            return;
        }
        int dropped = 0;
        // A missing or mistyped list counts as one dropped part and reads as empty, so the other
        // list still loads.
        auto entries = [&](const char* name) {
            auto it = doc.find(name);
            if (it != doc.end() && it->is_array()) return *it;
            ++dropped;
            return Json::array();
        };
        for (const Json& j : entries("channels")) {
            NotificationChannel c;
            // When two channels share an id, the first one is kept.
            if (FromJson(j, c) && !FindChannel(c.id))
                channels.push_back(c);
            else
                ++dropped;
        }
        int highest = 0;
        for (const Json& j : entries("scheduled")) {
            ScheduledNotification n;
            if (FromJson(j, n) && !InUse(n.number)) {
                scheduled.push_back(n);
                highest = std::max(highest, n.number);
            } else {
                ++dropped;
            }
        }
        // Without a usable next, counting resumes above the highest number kept: 3 and 7 waiting
        // give 8, and an empty schedule gives 1.
        Fields f(doc);
        f.PositiveInt("next", next);
        if (!f.ok()) {
            ++dropped;
            next = highest == INT_MAX ? 1 : highest + 1;
        }
        if (dropped > 0) {
            Log::Warning(Where() + ": dropped " + std::to_string(dropped) +
                         (dropped == 1 ? " unreadable part" : " unreadable parts"));
            dirty = true;
        }
        // The stored order is not relied on; Schedule's binary search needs a sorted list.
        std::sort(scheduled.begin(), scheduled.end(), Sooner);
    }

    // A fire time equal to now is due. Both passes use the same nowMs, so exactly the
    // notifications logged are removed.
    void Deliver(const LocalDateTime& now) {
        const int64_t nowMs = ToEpochMilliseconds(now);
        auto due = [&](const ScheduledNotification& n) { return ToEpochMilliseconds(n.fireTime) <= nowMs; };
        for (const auto& n : scheduled)
            if (due(n))
                Log::Info("Notification #" + std::to_string(n.number) + " delivered on channel " + n.channel +
                          " at " + Shown(n.fireTime) + ": " + n.content.title);
        const auto removed = std::erase_if(scheduled, due);
        if (removed > 0) dirty = true;
    }
};

HeadlessNotifications::Book HeadlessNotifications::Open() {
    Book book;
    KeyValueStore& store = Platform::store();
    const std::string key(kStoreKey);
    // A store without the entry gives an empty Book and no warning.
    if (store.HasKey(key)) book.Read(store.GetString(key, ""));
    book.Deliver(Platform::localClock().Now());
    return book;
}

void HeadlessNotifications::Keep(const Book& book) {
    // Calls that change nothing leave the store without a pending change.
    if (!book.dirty) return;
    Json doc = {{"version", kVersion},
                {"next", book.next},
                {"channels", Json::array()},
                {"scheduled", Json::array()}};
    for (const auto& c : book.channels) doc["channels"].push_back(ToJson(c));
    for (const auto& n : book.scheduled) doc["scheduled"].push_back(ToJson(n));
    // Texts that are not UTF-8 are kept with replacement characters rather than refused.
    Platform::store().SetString(std::string(kStoreKey),
                                doc.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void HeadlessNotifications::RegisterChannel(const NotificationChannel& channel) {
    Book book = Open();
    if (channel.id.empty()) {
        Log::Warning("Notification channel without an id ignored");
        // Open may have delivered or repaired something, which has to be kept even though the
        // channel is refused.
        Keep(book);
        return;
    }
    NotificationChannel* existing = book.FindChannel(channel.id);
    // Registering an identical channel again neither logs nor writes, so it can be repeated at
    // every start.
    if (!existing || !(*existing == channel)) {
        Log::Info("Notification channel " + channel.id + (existing ? " updated: " : " registered: ") +
                  channel.name + " (importance " + ToString(channel.importance) + ")");
        if (existing)
            *existing = channel;
        else
            book.channels.push_back(channel);
        book.dirty = true;
    }
    Keep(book);
}

std::vector<NotificationChannel> HeadlessNotifications::Channels() {
    Book book = Open();
    Keep(book);
    return book.channels;
}

// The channel is checked before a number is allocated, so a refused notification uses none up.
int HeadlessNotifications::Schedule(const NotificationContent& content, const LocalDateTime& fireTime,
                                    const std::string& channel) {
    Book book = Open();
    if (!book.FindChannel(channel)) {
        Log::Warning("Notification \"" + content.title + "\" not scheduled: no channel '" + channel +
                     "' is registered");
        Keep(book);
        return kNotScheduled;
    }
    ScheduledNotification n{book.Allocate(), channel, content,
                            FromEpochMilliseconds(ToEpochMilliseconds(fireTime))};
    Log::Info("Notification #" + std::to_string(n.number) + " scheduled on channel " + channel + " for " +
              Shown(n.fireTime) + ": " + content.title);
    // Inserting at the upper bound keeps the schedule sorted without sorting it again.
    book.scheduled.insert(std::upper_bound(book.scheduled.begin(), book.scheduled.end(), n, Sooner), n);
    book.dirty = true;
    // A fire time already reached is delivered within this call. The caller still gets the number,
    // though it is no longer in the schedule.
    book.Deliver(Platform::localClock().Now());
    Keep(book);
    return n.number;
}

// Zero or negative seconds give a time that is due at once, unless the clock runs backwards in
// between.
int HeadlessNotifications::ScheduleIn(const NotificationContent& content, int64_t secondsFromNow,
                                      const std::string& channel) {
    return Schedule(content, AddSeconds(Platform::localClock().Now(), secondsFromNow), channel);
}

// Returns false for an unknown number and also for one that has just come due, because Open
// delivers it before the search.
bool HeadlessNotifications::Cancel(int number) {
    Book book = Open();
    const auto removed = std::erase_if(book.scheduled, [&](const auto& n) { return n.number == number; });
    if (removed > 0) {
        Log::Info("Notification #" + std::to_string(number) + " cancelled");
        book.dirty = true;
    }
    Keep(book);
    return removed > 0;
}

// Channels and the next number stay, so numbering continues where it was.
void HeadlessNotifications::CancelAll() {
    Book book = Open();
    if (!book.scheduled.empty()) {
        Log::Info("Notifications: cancelled all " + std::to_string(book.scheduled.size()));
        book.scheduled.clear();
        book.dirty = true;
    }
    Keep(book);
}

// Returns a copy, soonest first, without those Open has just delivered.
std::vector<ScheduledNotification> HeadlessNotifications::Scheduled() {
    Book book = Open();
    Keep(book);
    return book.scheduled;
}

} // namespace engine
