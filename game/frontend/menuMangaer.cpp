#include "game/frontend/menuMangaer.h"

#include "engine/core/TypeBuilder.h"

SC_COMPONENT(menuMangaer) {}
