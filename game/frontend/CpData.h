#pragma once

#include <string>

#include "engine/core/FieldCodec.h"

/// One promoted game of the cross-promotion button: its icon and the address a press opens.
struct CpData {
  std::string icon;  // texture name of the icon
  std::string link;  // an address, or the key of one in the app's config
  bool operator==(const CpData&) const = default;
};

namespace engine {
/// Scene files write an entry as [icon, link], two texts.
template <>
struct FieldCodec<CpData> {
  static constexpr FieldKind kind = FieldKind::List;
  static constexpr FieldKind elementKind = FieldKind::Text;
  static void read(CpData& v, const nlohmann::json& j, SerializationContext& ctx) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_string() || !j[1].is_string()) {
      ctx.error("expected a promoted game [icon, link], two texts");
      return;
    }
    v = {j[0].get<std::string>(), j[1].get<std::string>()};
  }
  static nlohmann::json write(const CpData& v, SerializationContext&) { return {v.icon, v.link}; }
};
}  // namespace engine
