#pragma once

/// Marks a class or function as part of the library's public interface. The library is
/// compiled with hidden visibility, so in a shared build only what is marked here (and the C
/// API) can be linked against.
#if defined(__GNUC__)
#define DOZUV_API __attribute__((visibility("default")))
#else
#define DOZUV_API
#endif
