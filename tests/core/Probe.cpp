/*
 * Holds the one event list that all probes write to, and registers Probe's fields and methods by
 * name, which is how Invoke("Ping", ...) finds its target.
 */
#include "tests/core/Probe.h"

#include "engine/core/TypeBuilder.h"

namespace coretest {
std::vector<std::string> g_events;
}

using coretest::Probe;

SC_COMPONENT(Probe) {
  t.field("label", &Probe::label);
  t.field("pings", &Probe::pings);
  t.method("Ping", &Probe::Ping);
  t.method("PingWith", &Probe::PingWith);
}
