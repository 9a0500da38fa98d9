#pragma once

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

/// The two scene objects the ad manager switches: set in the scene.
struct MyAdsManagerUI {
  /// Shown while there is no connection (the network watch).
  engine::Ref<engine::GameObject> noInternetPanel;
  /// Optional backdrop while an app-open ad is offered on return to the foreground.
  engine::Ref<engine::GameObject> AppOpenForegroundLoadingBG;
};

/// In a scene file the record is the list of its two object ids in declaration order,
/// [noInternetPanel, AppOpenForegroundLoadingBG], null for one left empty. A list of references
/// is what the scene checker already knows how to judge.
template <>
struct engine::FieldCodec<MyAdsManagerUI> {
  static constexpr FieldKind kind = FieldKind::List;
  static constexpr FieldKind elementKind = FieldKind::ObjectRef;

  static void read(MyAdsManagerUI& v, const nlohmann::json& j, SerializationContext& ctx) {
    if (!j.is_array() || j.size() > 2) {
      ctx.error("expected [noInternetPanel id, AppOpenForegroundLoadingBG id], found " +
                (j.is_array() ? engine::jsonExcerpt(j) : codec_detail::jsonTypeName(j)));
      return;
    }
    MyAdsManagerUI out;
    for (size_t i = 0; i < j.size(); ++i) {
      PathScope scope(ctx, std::to_string(i));
      (i == 0 ? out.noInternetPanel : out.AppOpenForegroundLoadingBG) = ctx.resolveObject(j[i]);
    }
    v = out;
  }
  static nlohmann::json write(const MyAdsManagerUI& v, SerializationContext& ctx) {
    return {ctx.idOf(v.noInternetPanel.get()), ctx.idOf(v.AppOpenForegroundLoadingBG.get())};
  }
};
