# Sourced by the build scripts. How many compilers to run at once: one a
# core, but no more than the free memory holds, since a compiler of the
# sanitizer build takes up to about 1 GiB and one killed for memory fails the
# whole build. CMAKE_BUILD_PARALLEL_LEVEL, when set, decides.
build_jobs() {
    if [ -n "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ]; then
        echo "$CMAKE_BUILD_PARALLEL_LEVEL"
        return
    fi
    local cores gib
    cores="$(nproc)"
    gib="$(awk '/^MemAvailable:/ { print int($2 / 1048576) }' /proc/meminfo 2>/dev/null || true)"
    if [ -z "$gib" ] || [ "$gib" -ge "$cores" ]; then
        echo "$cores"
    elif [ "$gib" -lt 1 ]; then
        echo 1
    else
        echo "$gib"
    fi
}
