// The platform library's sources are listed in CMakeLists.txt; this file keeps the target
// non-empty while it grows.
namespace Platform {
int PlatformVersion() { return 1; }
} // namespace Platform
