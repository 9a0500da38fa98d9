#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

// A behaviour that records every moment it is given, shared by the core tests.
namespace coretest {

extern std::vector<std::string> g_events;

class Probe : public engine::Behaviour {
 public:
  std::string label = "p";
  int pings = 0;

  void Awake() override { note("Awake"); }
  void OnEnable() override { note("OnEnable"); }
  void OnDisable() override { note("OnDisable"); }
  void Start() override { note("Start"); }
  void FixedUpdate() override { note("FixedUpdate"); }
  void Update() override { note("Update"); }
  void LateUpdate() override { note("LateUpdate"); }
  void OnDestroy() override { note("OnDestroy"); }
  void Ping() { ++pings; note("Ping"); }
  void PingWith(int n) { pings += n; }

 private:
  void note(const char* what) { g_events.push_back(label + "." + what); }
};

}  // namespace coretest
