#include "sdk/ads/AdsScript.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "engine/core/BoundedFile.h"
#include "engine/core/OutsideJson.h"

namespace sdk {

using json = nlohmann::json;

// --- Timelines -------------------------------------------------------------------------------

std::vector<ShowEvent> ShowStep::timeline(AdFormat format) const {
  using K = ShowEvent::Kind;
  // Scripted events replace the outcome completely: a list holding just a "clicked" yields that
  // click, with no opened or closed added around it.
  std::vector<ShowEvent> out = events;
  if (out.empty()) {
    bool rewarded = format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
    // With the defaults the ad opens at 0.1 and closes at 0.1 + 5 = 5.1 seconds after the show
    // call. CloseEarly uses the same formula, so an earlier close has to come from a shorter
    // duration.
    double close = openAfter + duration;
    switch (outcome) {
      case Outcome::FailToOpen:
        out.push_back(ShowEvent::make(K::FailedToOpen, openAfter));
        out.back().error = error;
        break;
      case Outcome::Watch:
      case Outcome::CloseEarly:
        out.push_back(ShowEvent::make(K::Opened, openAfter));
        out.push_back(ShowEvent::make(K::Impression, openAfter));
        // Of the formats played from an outcome, only app-open ads report a payment: 12000 micros,
        // which is 0.012 of a currency unit. Other formats need a scripted "paid" event.
        if (format == AdFormat::AppOpen) {
          out.push_back(ShowEvent::make(K::Paid, openAfter));
          out.back().value = 12000;
        }
        // By default the reward comes at 5.1 - 0.05 = 5.05, just before the close. The max keeps
        // it from preceding the opening: with a duration of 0.02 the close is at 0.12 and the sum
        // 0.07, so the reward moves up to 0.1. A positive rewardAt puts it after the close.
        if (rewarded && outcome == Outcome::Watch)
          out.push_back(ShowEvent::make(K::Reward, std::max(openAfter, close + rewardAt)));
        out.push_back(ShowEvent::make(K::Closed, close));
        break;
    }
  }
  // Stability matters because events often share a time: opened and impression both fall at
  // openAfter and must keep the order they were added in. Sorting is still needed, since a reward
  // due after the close was added before it.
  std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.at < b.at; });
  return out;
}

std::vector<PlacementShowEvent> PlacementShowStep::timeline() const {
  using K = PlacementShowEvent::Kind;
  std::vector<PlacementShowEvent> out = events;
  if (out.empty()) {
    if (outcome == Outcome::Failure) {
      out.push_back(PlacementShowEvent::make(K::Failure, startAfter));
      out.back().error = error;
      out.back().message = message;
    } else {
      // Failure was handled above, so what remains after Completed and Skipped is Unknown. A
      // skipped show also lasts the full duration before it completes.
      ShowCompletionState state = outcome == Outcome::Completed ? ShowCompletionState::Completed
                                  : outcome == Outcome::Skipped ? ShowCompletionState::Skipped
                                                                : ShowCompletionState::Unknown;
      out.push_back(PlacementShowEvent::make(K::Start, startAfter));
      out.push_back(PlacementShowEvent::make(K::Complete, startAfter + duration));
      out.back().state = state;
    }
  }
  // Scripted events may stand in the file in any order; those with equal times keep their file
  // order.
  std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.at < b.at; });
  return out;
}

FormatScript& PrimaryScript::format(AdFormat f) {
  switch (f) {
    case AdFormat::Banner:
      return banner;
    case AdFormat::Interstitial:
      return interstitial;
    case AdFormat::Rewarded:
      return rewarded;
    case AdFormat::RewardedInterstitial:
      return rewardedInterstitial;
    case AdFormat::AppOpen:
      break;
  }
  // AppOpen leaves the switch by break to reach this return, which also gives the function a
  // result for a value outside the enum. The reference points into this script, so steps taken
  // through it advance the script itself.
  return appOpen;
}

PlacementScript& SecondaryScript::placement(const std::string& id) {
  auto it = placements.find(id);
  // The copy gives each placement its own position in the step lists, so loads of one do not use
  // up the steps of another. Later changes to defaults do not reach a placement already created.
  // References returned earlier stay valid, as std::map does not move its elements on insertion.
  if (it == placements.end()) it = placements.emplace(id, defaults).first;
  return it->second;
}

// --- Reading -----------------------------------------------------------------------------------

namespace {

// Walks a document keeping the JSON path of the value in hand; the first fault found is kept.
class Reader {
 public:
  // Keeps a reference to the caller's string, which has to be empty at the start: leftover text
  // would read as a fault already found.
  explicit Reader(std::string& error) : error_(error) {}

  bool ok() const { return error_.empty(); }
  void fail(const std::string& path, const std::string& what) {
    // The root has an empty path and is shown as "/", giving for example "/: expected an object".
    if (ok()) error_ = (path.empty() ? std::string("/") : path) + ": " + what;
  }

  // An object whose keys must all be among allowed; false (reported) otherwise.
  bool object(const json& j, const std::string& path, std::initializer_list<const char*> allowed) {
    if (!j.is_object()) {
      fail(path, "expected an object");
      return false;
    }
    // nlohmann::json iterates an object's keys in sorted order, so of two unknown keys the
    // alphabetically first is reported, wherever they stand in the file.
    for (auto& item : j.items()) {
      const std::string& key = item.key();
      bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; });
      if (!known) fail(path + "/" + key, "unknown key");
    }
    // Also false when an earlier part of the document failed, which makes every read function that
    // starts with this check return at once.
    return ok();
  }

  void number(const json& j, const char* key, const std::string& path, double& out, bool allowNegative = false) {
    // The test must come before the lookup: operator[] on a const nlohmann::json has undefined
    // behaviour for a missing key. On an absent or faulty value, out keeps what it held.
    if (!j.contains(key)) return;
    const json& v = j[key];
    if (!v.is_number()) return fail(path + "/" + key, "expected a number");
    double d = v.get<double>();
    if (!allowNegative && d < 0) return fail(path + "/" + key, "expected a number of seconds, 0 or more");
    out = d;
  }

  void text(const json& j, const char* key, const std::string& path, std::string& out) {
    if (!j.contains(key)) return;
    if (!j[key].is_string()) return fail(path + "/" + key, "expected a text");
    out = j[key].get<std::string>();
  }

  // Sets out to the value whose name matches exactly, case included. The list of names is gathered
  // while searching, so a value that is no text or matches nothing ends in a message with every
  // choice: "Ad" for a load result gives: expected one of "ad", "noFill", "error".
  template <class E, size_t N>
  void choice(const json& j, const char* key, const std::string& path, E& out,
              const std::array<std::pair<const char*, E>, N>& names) {
    if (!j.contains(key)) return;
    const json& v = j[key];
    std::string list;
    for (auto& [name, value] : names) {
      if (v.is_string() && v.get<std::string>() == name) {
        out = value;
        return;
      }
      list += (list.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    }
    fail(path + "/" + key, "expected one of " + list);
  }

  template <class Step, class Fn>
  void steps(const json& j, const char* key, const std::string& path, StepList<Step>& out, Fn readStep) {
    if (!j.contains(key)) return;
    const json& v = j[key];
    std::string p = path + "/" + key;
    // An empty list is refused because a StepList repeats its last step and so needs one to
    // repeat.
    if (!v.is_array() || v.empty()) return fail(p, "expected a list of at least one step");
    // The list replaces what was there instead of adding to it: a fresh StepList already holds one
    // default step, and a placement holds the steps copied from defaults. Each new step starts
    // from its type's own initializers, not from the step before it.
    out.steps.clear();
    out.next = 0;
    for (size_t i = 0; i < v.size() && ok(); ++i) {
      Step s;
      readStep(v[i], p + "/" + std::to_string(i), s);
      out.steps.push_back(std::move(s));
    }
  }

 private:
  std::string& error_;
};

// In this and the following tables the row order is the order of the choices in the error message.
// The count in the type must match the rows: a spare row would hold a null name, which choice
// would compare and turn into a string.
constexpr std::array<std::pair<const char*, InitializationError>, 4> kInitErrors{{
    {"UNKNOWN", InitializationError::Unknown},
    {"INTERNAL_ERROR", InitializationError::InternalError},
    {"INVALID_ARGUMENT", InitializationError::InvalidArgument},
    {"AD_BLOCKER_DETECTED", InitializationError::AdBlockerDetected},
}};
constexpr std::array<std::pair<const char*, LoadError>, 6> kLoadErrors{{
    {"UNKNOWN", LoadError::Unknown},
    {"INITIALIZE_FAILED", LoadError::InitializeFailed},
    {"INTERNAL_ERROR", LoadError::InternalError},
    {"INVALID_ARGUMENT", LoadError::InvalidArgument},
    {"NO_FILL", LoadError::NoFill},
    {"TIMEOUT", LoadError::Timeout},
}};
constexpr std::array<std::pair<const char*, ShowError>, 8> kShowErrors{{
    {"NOT_INITIALIZED", ShowError::NotInitialized},
    {"NOT_READY", ShowError::NotReady},
    {"VIDEO_PLAYER_ERROR", ShowError::VideoPlayerError},
    {"INVALID_ARGUMENT", ShowError::InvalidArgument},
    {"NO_CONNECTION", ShowError::NoConnection},
    {"ALREADY_SHOWING", ShowError::AlreadyShowing},
    {"INTERNAL_ERROR", ShowError::InternalError},
    {"UNKNOWN", ShowError::Unknown},
}};
constexpr std::array<std::pair<const char*, ShowCompletionState>, 3> kStates{{
    {"COMPLETED", ShowCompletionState::Completed},
    {"SKIPPED", ShowCompletionState::Skipped},
    {"UNKNOWN", ShowCompletionState::Unknown},
}};

void readLoad(Reader& r, const json& j, const std::string& path, LoadStep& s) {
  if (!r.object(j, path, {"result", "error", "latency"})) return;
  r.choice(
      j, "result", path, s.result,
      std::array<std::pair<const char*, LoadStep::Result>, 3>{
          {{"ad", LoadStep::Result::Ad}, {"noFill", LoadStep::Result::NoFill}, {"error", LoadStep::Result::Error}}});
  // Free text, unlike the error of a placement load, which has to be one of the names in
  // kLoadErrors. It is accepted with any result.
  r.text(j, "error", path, s.error);
  r.number(j, "latency", path, s.latency);
}

void readShowEvent(Reader& r, const json& j, const std::string& path, ShowEvent& e) {
  using K = ShowEvent::Kind;
  if (!r.object(j, path, {"event", "at", "error", "value", "currency"})) return;
  // Kind starts as Opened, so without this check an entry that forgot its event would play as an
  // ad opening.
  if (!j.contains("event")) return r.fail(path, "missing \"event\"");
  r.choice(j, "event", path, e.kind,
           std::array<std::pair<const char*, K>, 7>{{{"opened", K::Opened},
                                                     {"reward", K::Reward},
                                                     {"closed", K::Closed},
                                                     {"failedToOpen", K::FailedToOpen},
                                                     {"impression", K::Impression},
                                                     {"clicked", K::Clicked},
                                                     {"paid", K::Paid}}});
  r.number(j, "at", path, e.at);
  r.text(j, "error", path, e.error);
  r.text(j, "currency", path, e.currency);
  if (j.contains("value")) {
    // A number written with a fraction is refused even when it is whole: 12000 passes, 12000.0
    // does not.
    if (!j["value"].is_number_integer()) return r.fail(path + "/value", "expected an integer");
    e.value = j["value"].get<int64_t>();
  }
}

void readShow(Reader& r, const json& j, const std::string& path, ShowStep& s) {
  using O = ShowStep::Outcome;
  if (!r.object(j, path, {"outcome", "openAfter", "duration", "rewardAt", "error", "events"})) return;
  r.choice(j, "outcome", path, s.outcome,
           std::array<std::pair<const char*, O>, 3>{
               {{"watch", O::Watch}, {"closeEarly", O::CloseEarly}, {"failToOpen", O::FailToOpen}}});
  r.number(j, "openAfter", path, s.openAfter);
  r.number(j, "duration", path, s.duration);
  // Negative values are allowed here because the time is relative to the close, not to the show
  // call.
  r.number(j, "rewardAt", path, s.rewardAt, true);
  r.text(j, "error", path, s.error);
  // Unlike a list of steps, this one may be empty, which has the same effect as leaving it out:
  // timeline falls back to the outcome.
  if (j.contains("events")) {
    const json& ev = j["events"];
    if (!ev.is_array()) return r.fail(path + "/events", "expected a list of events");
    for (size_t i = 0; i < ev.size() && r.ok(); ++i) {
      ShowEvent e;
      readShowEvent(r, ev[i], path + "/events/" + std::to_string(i), e);
      s.events.push_back(e);
    }
  }
}

void readFormat(Reader& r, const json& j, const std::string& path, FormatScript& f, bool banner) {
  // Banners have no "shows" and the other formats no "refreshSeconds"; the wrong one is reported
  // as an unknown key. That is why both can be read below without asking for the format again.
  if (banner ? !r.object(j, path, {"loads", "refreshSeconds"}) : !r.object(j, path, {"loads", "shows"})) return;
  r.steps(j, "loads", path, f.loads,
          [&](const json& s, const std::string& p, LoadStep& out) { readLoad(r, s, p, out); });
  r.steps(j, "shows", path, f.shows,
          [&](const json& s, const std::string& p, ShowStep& out) { readShow(r, s, p, out); });
  r.number(j, "refreshSeconds", path, f.refreshSeconds);
}

void readPrimary(Reader& r, const json& j, const std::string& path, PrimaryScript& p) {
  if (!r.object(j, path,
                {"initializeLatency", "banner", "interstitial", "rewarded", "rewardedInterstitial", "appOpen"}))
    return;
  r.number(j, "initializeLatency", path, p.initializeLatency);
  const std::pair<const char*, FormatScript*> formats[] = {{"banner", &p.banner},
                                                           {"interstitial", &p.interstitial},
                                                           {"rewarded", &p.rewarded},
                                                           {"rewardedInterstitial", &p.rewardedInterstitial},
                                                           {"appOpen", &p.appOpen}};
  // The banner is recognised by its address in the script. After a fault the loop still visits the
  // remaining formats, but readFormat returns at its first check.
  for (auto& [key, format] : formats)
    if (j.contains(key)) readFormat(r, j[key], path + "/" + key, *format, format == &p.banner);
}

void readPlacementShowEvent(Reader& r, const json& j, const std::string& path, PlacementShowEvent& e) {
  using K = PlacementShowEvent::Kind;
  if (!r.object(j, path, {"event", "at", "state", "error", "message"})) return;
  // As with primary events, the kind has a default, Start, that would otherwise hide a missing
  // event.
  if (!j.contains("event")) return r.fail(path, "missing \"event\"");
  r.choice(j, "event", path, e.kind,
           std::array<std::pair<const char*, K>, 4>{
               {{"start", K::Start}, {"click", K::Click}, {"complete", K::Complete}, {"failure", K::Failure}}});
  r.number(j, "at", path, e.at);
  // State and error are accepted with any kind of event; no check ties them to "complete" or
  // "failure".
  r.choice(j, "state", path, e.state, kStates);
  r.choice(j, "error", path, e.error, kShowErrors);
  r.text(j, "message", path, e.message);
}

void readPlacementShow(Reader& r, const json& j, const std::string& path, PlacementShowStep& s) {
  using O = PlacementShowStep::Outcome;
  if (!r.object(j, path, {"outcome", "startAfter", "duration", "error", "message", "events"})) return;
  r.choice(
      j, "outcome", path, s.outcome,
      std::array<std::pair<const char*, O>, 4>{
          {{"completed", O::Completed}, {"skipped", O::Skipped}, {"unknown", O::Unknown}, {"failure", O::Failure}}});
  r.number(j, "startAfter", path, s.startAfter);
  r.number(j, "duration", path, s.duration);
  r.choice(j, "error", path, s.error, kShowErrors);
  r.text(j, "message", path, s.message);
  if (j.contains("events")) {
    const json& ev = j["events"];
    if (!ev.is_array()) return r.fail(path + "/events", "expected a list of events");
    for (size_t i = 0; i < ev.size() && r.ok(); ++i) {
      PlacementShowEvent e;
      readPlacementShowEvent(r, ev[i], path + "/events/" + std::to_string(i), e);
      s.events.push_back(e);
    }
  }
}

void readPlacementLoad(Reader& r, const json& j, const std::string& path, PlacementLoadStep& s) {
  if (!r.object(j, path, {"result", "error", "message", "latency"})) return;
  // Starts from the step's current value, so a step without a "result" stays loaded.
  bool loaded = s.loaded;
  r.choice(j, "result", path, loaded,
           std::array<std::pair<const char*, bool>, 2>{{{"loaded", true}, {"failed", false}}});
  s.loaded = loaded;
  r.choice(j, "error", path, s.error, kLoadErrors);
  r.text(j, "message", path, s.message);
  r.number(j, "latency", path, s.latency);
}

void readPlacement(Reader& r, const json& j, const std::string& path, PlacementScript& p) {
  // Works on top of what p already holds: a list that is absent keeps p's steps, which is how a
  // placement inherits from the defaults.
  if (!r.object(j, path, {"loads", "shows"})) return;
  r.steps(j, "loads", path, p.loads,
          [&](const json& s, const std::string& sp, PlacementLoadStep& out) { readPlacementLoad(r, s, sp, out); });
  r.steps(j, "shows", path, p.shows,
          [&](const json& s, const std::string& sp, PlacementShowStep& out) { readPlacementShow(r, s, sp, out); });
}

void readSecondary(Reader& r, const json& j, const std::string& path, SecondaryScript& s) {
  if (!r.object(j, path, {"initialize", "defaults", "placements"})) return;
  if (j.contains("initialize")) {
    const json& init = j["initialize"];
    std::string p = path + "/initialize";
    if (!r.object(init, p, {"result", "error", "message", "latency"})) return;
    r.choice(init, "result", p, s.initializeSucceeds,
             std::array<std::pair<const char*, bool>, 2>{{{"complete", true}, {"failed", false}}});
    r.choice(init, "error", p, s.initializeError, kInitErrors);
    r.text(init, "message", p, s.initializeMessage);
    r.number(init, "latency", p, s.initializeLatency);
  }
  // Has to be read before the placements, since each of them starts as a copy of it. The order of
  // the two keys in the file does not matter.
  if (j.contains("defaults")) readPlacement(r, j["defaults"], path + "/defaults", s.defaults);
  if (j.contains("placements")) {
    const json& ps = j["placements"];
    if (!ps.is_object()) return r.fail(path + "/placements", "expected an object of placements by identifier");
    for (auto& [id, value] : ps.items()) {
      // A placement that gives only "shows" therefore keeps the "loads" of defaults, while a list
      // it does give replaces the inherited one entirely.
      PlacementScript p = s.defaults;
      readPlacement(r, value, path + "/placements/" + id, p);
      s.placements[id] = std::move(p);
    }
  }
}

}  // namespace

// Both sections are optional, so an empty object yields the default behaviour of both networks.
// After a fault the partly filled script is dropped and nullopt returned; after success error is
// empty.
std::optional<AdsScript> parseAdsScript(const json& document, std::string& error) {
  error.clear();
  Reader r(error);
  AdsScript script;
  if (!r.object(document, "", {"primary", "secondary"})) return std::nullopt;
  if (document.contains("primary")) readPrimary(r, document["primary"], "/primary", script.primary);
  if (r.ok() && document.contains("secondary")) readSecondary(r, document["secondary"], "/secondary", script.secondary);
  if (!r.ok()) return std::nullopt;
  return script;
}

std::optional<AdsScript> loadAdsScript(const std::filesystem::path& file, std::string& error) {
  std::string why;
  std::optional<std::string> text = engine::readBoundedFile(file, engine::kMaxJsonBytes, why);
  if (!text) {
    error = "ads behaviour file '" + file.string() + "' " + why;
    return std::nullopt;
  }
  std::optional<json> document = engine::parseOutsideJson(*text, why);
  if (!document) {
    error = "ads behaviour file '" + file.string() + "' is not valid JSON: " + why;
    return std::nullopt;
  }
  auto script = parseAdsScript(*document, error);
  // parseAdsScript leaves path and fault in error, and the file name goes in front, as in: ads
  // behaviour file 'ads.json' at /primary/banner/loads/0/latency: expected a number.
  if (!script) error = "ads behaviour file '" + file.string() + "' at " + error;
  return script;
}

}  // namespace sdk
