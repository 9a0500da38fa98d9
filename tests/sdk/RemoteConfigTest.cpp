/*
 * Exercises RemoteConfig against local files, an HTTP server in the same process and a raw-socket
 * server that misbehaves, checking what each fetch reports and which document look-ups read
 * afterwards. A test sets an address, fetches, waits for the fetch to finish and then runs a
 * frame, because completions reach listeners only when the main thread's queue is drained. The
 * instance is a singleton, so address, cache file, time limit and document in force carry over
 * between the steps of a test. Several tests fetch a good document first, to show that a later
 * failure leaves it in place.
 */
#include <httplib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <thread>
#include <vector>

#include "engine/platform/Platform.h"
#include "sdk/ads/StandIns.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "tests/sdk/HostileHttpServer.h"
#include "tests/sdk/SdkTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace sdktest;
using sdk::ConfigOrigin;
using sdk::FetchResponse;
using sdk::FetchStatus;
using sdk::RemoteConfig;

namespace {

// The base class is built before these members, so its Runtime and platform are in place when the
// listener is registered.
struct RemoteConfigTest : SdkTest {
  RemoteConfig& rc = RemoteConfig::instance();
  testsupport::TempDir dir;
  // One entry per delivered completion, in order of delivery; fetched() detects a completion by
  // the growth of this list.
  std::vector<FetchResponse> responses;

  RemoteConfigTest() {
    rc.addFetchCompletedListener([this](const FetchResponse& r) { responses.push_back(r); });
  }
  // Only writes the file and sets its plain path as the address; nothing is read until a fetch. A
  // second call overwrites the same file, so the address stays equal while the document changes.
  void serve(const std::string& text) {
    testsupport::writeFile(dir / "config.json", text);
    rc.setAddress((dir / "config.json").string());
  }
  // Fetches and delivers the completion as the game would receive it: on the next frame.
  FetchResponse fetched() {
    // The count is checked twice: unchanged once the fetch has finished, one higher after the
    // frame. A completion delivered straight from the fetching thread would fail the first check.
    size_t before = responses.size();
    rc.fetch();
    rc.waitForFetches();
    EXPECT_EQ(responses.size(), before) << "completion waits for the main thread";
    frame();
    EXPECT_EQ(responses.size(), before + 1) << "exactly one completion per fetch";
    // EXPECT does not stop the test, so the list can still be empty here, and back() on an empty
    // vector is undefined.
    return responses.empty() ? FetchResponse{} : responses.back();
  }
};

TEST_F(RemoteConfigTest, LookUpsReadTheFetchedDocumentAndFallBackForMissingOrWrongTypes) {
  serve(R"({"On": true, "Off": false, "Count": 12, "Text": "true", "Number": 1, "Fraction": 2.5,
            "Huge": 99999999999, "AllOnes": 18446744073709551615, "WrapsToMin": 18446744071562067968,
            "Least": -2147483648})");
  FetchResponse r = fetched();
  EXPECT_EQ(r.status, FetchStatus::Success);
  EXPECT_EQ(r.origin, ConfigOrigin::Remote);
  struct Case {
    const char* key;
    bool fallback;
    bool expected;
  };
  // On and Off use a fallback opposite to the stored value, so a look-up that merely returned the
  // fallback would fail. Text and Number hold "true" and 1, which must not be converted to a bool.
  for (const Case& c : {Case{"On", false, true}, Case{"Off", true, false}, Case{"Missing", true, true},
                        Case{"Text", false, false}, Case{"Number", false, false}})
    EXPECT_EQ(rc.getBool(c.key, c.fallback), c.expected) << c.key;
  EXPECT_EQ(rc.getInt("Count", 0), 12);
  EXPECT_EQ(rc.getInt("Fraction", 7), 7);
  EXPECT_EQ(rc.getInt("On", 7), 7);
  EXPECT_EQ(rc.getInt("Huge", 7), 7) << "out of range";
  // 18446744073709551615 is 2^64 - 1, which reads as -1 when reinterpreted as signed and would
  // then pass a range check.
  EXPECT_EQ(rc.getInt("AllOnes", 7), 7) << "an unsigned number past the range does not wrap to -1";
  // 18446744071562067968 is 2^64 - 2^31, which reinterpreted as signed is -2147483648, just inside
  // the int range. The check has to come before any such conversion.
  EXPECT_EQ(rc.getInt("WrapsToMin", 7), 7) << "nor to INT_MIN";
  // The lower bound itself is a valid value, not out of range.
  EXPECT_EQ(rc.getInt("Least", 7), INT32_MIN);
}

TEST_F(RemoteConfigTest, EveryKindOfFailureStillCompletesWithAMessageNamingTheAddress) {
  struct Case {
    const char* name;
    std::string address;
    const char* fragment;
  };
  testsupport::writeFile(dir / "broken.json", "{\"On\": ");
  testsupport::writeFile(dir / "list.json", "[1, 2]");
  // Valid JSON grammar, but a double ends near 1.8e308.
  testsupport::writeFile(dir / "huge-number.json", R"({"CappingTime": 1e999})");
  // The brackets balance, so depth is the only thing wrong with this document.
  testsupport::writeFile(dir / "deep.json", std::string(100000, '[') + std::string(100000, ']'));
  // 2 << 20 is 2097152 characters in otherwise valid JSON, twice the 1048576 bytes named in the
  // hostile server test.
  testsupport::writeFile(dir / "big.json", "{\"a\": \"" + std::string(2 << 20, 'x') + "\"}");
  const Case cases[] = {
      {"no address", "", "no remote configuration address"},
      {"missing file", (dir / "none.json").string(), "none.json"},
      {"broken JSON", "file://" + (dir / "broken.json").string(), "is not valid JSON"},
      {"not an object", "file:" + (dir / "list.json").string(), "is not a JSON object"},
      {"number no double holds", (dir / "huge-number.json").string(), "number overflow"},
      {"nested too deep", (dir / "deep.json").string(), "levels deep"},
      {"too large", (dir / "big.json").string(), "larger than"},
      {"https", "https://example.invalid/config.json", "needs https"},
      {"nobody listening", "http://127.0.0.1:9/config.json", "no answer from"},
  };
  for (const Case& c : cases) {
    rc.setAddress(c.address);
    // Cleared for each case, so a failure logged by an earlier one cannot satisfy the check below.
    log.clear();
    FetchResponse r = fetched();
    EXPECT_EQ(r.status, FetchStatus::Failure) << c.name;
    EXPECT_NE(r.message.find(c.fragment), std::string::npos) << c.name << ": " << r.message;
    EXPECT_TRUE(log.contains("RemoteConfig: fetch failed")) << c.name;
    EXPECT_TRUE(rc.getBool("On", true)) << c.name << ": no document, every look-up falls back";
  }
}

TEST_F(RemoteConfigTest, TheLastGoodDocumentIsKeptOnDiskAndOfferedWhenAFetchFails) {
  // Set before the fetch, so that the success is saved there. The test does not create the "kept"
  // directory itself.
  rc.setCacheFile(dir / "kept" / "remote-config.json");
  serve(R"({"On": true})");
  fetched();
  // The next launch cannot reach the address.
  sdk::resetStandIns();
  // The reset dropped the fixture's listener. Had it survived, this second registration would
  // deliver two responses and fetched() would report it.
  rc.addFetchCompletedListener([this](const FetchResponse& r) { responses.push_back(r); });
  rc.setCacheFile(dir / "kept" / "remote-config.json");
  rc.setAddress((dir / "gone.json").string());
  FetchResponse r = fetched();
  EXPECT_EQ(r.status, FetchStatus::Failure);
  // Status tells how the fetch went, origin where the document in force came from, so a Failure
  // can come with a Cached document.
  EXPECT_EQ(r.origin, ConfigOrigin::Cached);
  EXPECT_TRUE(rc.getBool("On", false));
  EXPECT_TRUE(log.contains("using the configuration kept in"));
}

TEST_F(RemoteConfigTest, AnOfflineDeviceReachesNoAddressAndFallsBackToTheKeptDocument) {
  rc.setCacheFile(dir / "kept" / "remote-config.json");
  serve(R"({"On": true, "Fresh": 1})");
  fetched();
  // Overwrites the file at the address already in use: if the fetch reached it, On would turn
  // false.
  serve(R"({"On": false})");
  engine::HeadlessPlatform offline;
  offline.reachability = engine::NetworkReachability::NotReachable;
  engine::setPlatform(&offline);
  FetchResponse r = fetched();
  // The platform is a local of this test, so it is taken out before it goes out of scope.
  engine::setPlatform(nullptr);
  EXPECT_EQ(r.status, FetchStatus::Failure);
  EXPECT_TRUE(log.contains("the device is offline"));
  EXPECT_TRUE(rc.getBool("On", false)) << "the document served meanwhile was not reached";
}

TEST_F(RemoteConfigTest, AFailedFetchKeepsTheDocumentAlreadyInForceAndABrokenKeptFileIsIgnored) {
  serve(R"({"On": true})");
  // Fetched before any cache file is named, so the good document is not written to kept.json.
  fetched();
  rc.setAddress((dir / "gone.json").string());
  testsupport::writeFile(dir / "kept.json", "not json");
  rc.setCacheFile(dir / "kept.json");
  FetchResponse r = fetched();
  EXPECT_EQ(r.origin, ConfigOrigin::Remote) << "still the document fetched earlier in this run";
  EXPECT_TRUE(rc.getBool("On", false));
  EXPECT_NE(r.message.find("unreadable and was ignored"), std::string::npos) << r.message;
  EXPECT_EQ(testsupport::readFile(dir / "kept.json"), "not json") << "a bad kept file is not overwritten by a failure";
}

TEST_F(RemoteConfigTest, FetchesOverHttpReadTheServedDocument) {
  httplib::Server server;
  server.Get("/config.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"On": true, "Count": 3})", "application/json");
  });
  server.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.set_content("{", "text/plain"); });
  server.Get("/overflow", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"CappingTime": 1e999})", "application/json");
  });
  // A server that never stops sending.
  server.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
    // The provider never signals that it is done and no length is announced, so the client can
    // stop only by counting what it receives.
    res.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink& sink) {
      // Each chunk is 65537 bytes, so the sixteenth brings the body to 1048592, just past 1048576.
      static const std::string chunk = "[" + std::string(65536, ' ');
      return sink.write(chunk.data(), chunk.size());
    });
  });
  int port = server.bind_to_any_port("127.0.0.1");
  // ASSERT returns from the test, so it stands before the thread starts: destroying a std::thread
  // that is still joinable terminates the process. The checks after it are EXPECTs for the same
  // reason.
  ASSERT_GT(port, 0);
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::string base = "http://127.0.0.1:" + std::to_string(port);

  rc.setAddress(base + "/config.json");
  EXPECT_EQ(fetched().status, FetchStatus::Success);
  EXPECT_EQ(rc.getInt("Count", 0), 3);
  // No handler is registered for this path, so the server answers 404 itself.
  rc.setAddress(base + "/missing");
  FetchResponse notFound = fetched();
  EXPECT_NE(notFound.message.find("HTTP 404"), std::string::npos) << notFound.message;
  rc.setAddress(base + "/broken");
  EXPECT_NE(fetched().message.find("not valid JSON"), std::string::npos);
  rc.setAddress(base + "/overflow");
  EXPECT_NE(fetched().message.find("number overflow"), std::string::npos);
  rc.setAddress(base + "/endless");
  FetchResponse endless = fetched();
  EXPECT_NE(endless.message.find("larger than"), std::string::npos) << endless.message;
  EXPECT_EQ(rc.getInt("Count", 0), 3) << "the last good document stays in force";

  // Stopping makes listen_after_bind return; joining first would wait forever.
  server.stop();
  serving.join();
}

// The highest resident size the process has reached, in KiB on Linux. It never falls, so a
// difference between two calls shows only growth beyond the earlier peak, and it includes the
// server's thread.
long peakMemoryKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Each way a server can misbehave ends the fetch with a message while the memory it may take
// stays bounded, and the document already in force stays.
TEST_F(RemoteConfigTest, AHostileServerEndsTheFetchWithAMessageAndBoundedMemory) {
  using Behaviour = HostileHttpServer::Behaviour;
  struct Case {
    const char* name;
    Behaviour behaviour;
    const char* fragment;
  };
  // The 1500 ms is the limit set below and covers the whole answer. Trickle sends a byte every 100
  // ms, about 15 in that time, so a timeout on each single read would not end it.
  const Case cases[] = {
      {"endless header line", Behaviour::EndlessHeaderLine, "longer than 8192 bytes"},
      {"endless headers", Behaviour::EndlessHeaders, "more than 100 headers"},
      {"trickle", Behaviour::Trickle, "no whole answer within 1500 ms"},
      {"huge body", Behaviour::HugeBody, "larger than 1048576 bytes"},
      {"reset mid-body", Behaviour::ResetMidBody, "connection"},
  };
  serve(R"({"On": true})");
  fetched();
  rc.setFetchTimeLimit(std::chrono::milliseconds(1500));
  for (const Case& c : cases) {
    // Made anew for each case; its destructor joins the serving thread before the next case
    // begins.
    HostileHttpServer server(c.behaviour);
    rc.setAddress(server.address());
    long before = peakMemoryKb();
    auto start = std::chrono::steady_clock::now();
    FetchResponse r = fetched();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    long grown = peakMemoryKb() - before;
    std::cout << "[ hostile ] " << c.name << ": " << seconds << " s, peak memory +" << grown / 1024
              << " MiB: " << r.message << "\n";
    EXPECT_EQ(r.status, FetchStatus::Failure) << c.name;
    EXPECT_NE(r.message.find(c.fragment), std::string::npos) << c.name << ": " << r.message;
    EXPECT_NE(r.message.find(server.address()), std::string::npos) << c.name << ": " << r.message;
    // 64 * 1024 KiB is 64 MiB, ample room above the 1 MiB body limit while still catching a client
    // that buffers without end.
    EXPECT_LT(grown, 64 * 1024) << c.name << ": memory grew by " << grown << " KiB";
    EXPECT_TRUE(rc.getBool("On", false)) << c.name << ": the document in force stays";
  }
}

// The game quitting (or a fresh launch) abandons a fetch still running instead of waiting for it;
// the fetch then ends by itself and reports to nobody.
TEST_F(RemoteConfigTest, QuittingNeverWaitsForAFetchThatIsStillRunning) {
  HostileHttpServer server(HostileHttpServer::Behaviour::Trickle);
  // Far longer than the test runs, so the time limit cannot be what ends the fetch.
  rc.setFetchTimeLimit(std::chrono::minutes(10));
  rc.setAddress(server.address());
  rc.fetch();
  // Waits at most 500 times 10 ms, 5 s, for the server to accept the connection; resetting earlier
  // could abandon a fetch that had not yet connected.
  for (int i = 0; i < 500 && server.answering() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(server.answering(), 1) << "the fetch reached the server";
  rc.reset();
  EXPECT_EQ(server.clientsGone(), 0) << "reset returned while the fetch still ran";
  // An abandoned fetch no longer counts as pending, even while it is still running.
  EXPECT_EQ(rc.pendingFetches(), 0);
  for (int i = 0; i < 500 && server.clientsGone() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The server counts a client as gone only while it is not itself stopping, so 1 means the
  // client's side closed the connection.
  EXPECT_EQ(server.clientsGone(), 1) << "the abandoned fetch ended by itself";
  size_t before = responses.size();
  frame();
  EXPECT_EQ(responses.size(), before);
  EXPECT_EQ(rc.completedFetches(), 0);
}

TEST_F(RemoteConfigTest, ListenersCanUnsubscribeAndSeveralFetchesEachComplete) {
  serve(R"({"On": true})");
  int second = 0;
  int id = rc.addFetchCompletedListener([&](const FetchResponse&) { ++second; });
  // Two fetches with no frame between them: both completions wait in the queue and the single
  // frame below delivers both.
  rc.fetch();
  rc.fetch();
  rc.waitForFetches();
  frame();
  EXPECT_EQ(second, 2);
  rc.removeFetchCompletedListener(id);
  fetched();
  EXPECT_EQ(second, 2);
  // Counts fetches, not listener calls: the three fetches made five calls, three to the fixture's
  // listener and two to the one removed.
  EXPECT_EQ(rc.completedFetches(), 3);
}

}  // namespace
