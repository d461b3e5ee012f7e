// The front ends that this build has, as the option --frontend names them: the terminal and the
// window only where their libraries were found.
#pragma once

#if defined(KV_WITH_TERMINAL) && defined(KV_WITH_WINDOW)
#define KV_FRONT_END_NAMES "terminal, window, headless"
#elif defined(KV_WITH_TERMINAL)
#define KV_FRONT_END_NAMES "terminal, headless"
#elif defined(KV_WITH_WINDOW)
#define KV_FRONT_END_NAMES "window, headless"
#else
#define KV_FRONT_END_NAMES "headless"
#endif
