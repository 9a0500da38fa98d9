#pragma once

// The core-profile entry points, linked directly (the system's libGL exports them all). Where
// there is no desktop GL (the browser build), OpenGL ES 3.0 has every one the renderer uses.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#if __has_include(<GL/glcorearb.h>)
#include <GL/glcorearb.h>
#else
#include <GLES3/gl3.h>
#endif
