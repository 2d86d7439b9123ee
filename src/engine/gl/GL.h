#pragma once
// The one place that includes the OpenGL headers. Core 3.3 entry points are linked from libGL (GLVND exports
// every core function), so no loader is needed.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL2/SDL_opengl.h>
#include <SDL2/SDL_opengl_glext.h>
