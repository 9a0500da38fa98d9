#pragma once

// The small enumerations of the ad manager.

/// Which unit identifiers are used: the network's published test units, or the live ones.
enum class AdType : int { TestAds = 0, LiveAds = 1 };

/// Where one of the primary network's formats stands.
enum class AdViewState : int { Idle = 0, IsLoading = 1, IsLoaded = 2, IsShowing = 3 };

/// The network preferred for interstitials and rewarded video.
enum class AdPriority : int { Admob = 0, Unity = 1 };
