#!/usr/bin/env bash
# project.sh: sets up a Debian 12 machine, builds, and starts the program or runs every test.
#
#   ./project.sh run     install what is missing, build, start the program
#   ./project.sh test    install what is missing, build, run every test with CTest (headless)
#   ./project.sh test --thorough
#                        the same, then the tests built with AddressSanitizer and UBSan, then a
#                        short run of every fuzz target (what CI runs)
#   ./project.sh package build the Debian package into build/packages/ and check it with lintian
#   ./project.sh web     build the web edition: build/web/ruzerur.html (one file) and build/web/static/
#   ./project.sh screenshots [docs/take_....sh ...]
#                        install what is missing, build, take the screenshots of docs/ from the real
#                        program (the scripts named, or every docs/take_*.sh of the desktop program)
#   ./project.sh bench-cli [measure_cli.py options]
#                        install what is missing (pandas and numpy for the peer), build, measure the
#                        command line beside its floor and its pandas peer (bench/cli/measure_cli.py)
set -euo pipefail
cd "$(dirname "$0")"

packages=(
    build-essential cmake ninja-build pkg-config ccache
    qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libgl-dev fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev
    libeigen3-dev libfccp-dev libgdal-dev
    qt6-translations-l10n desktop-file-utils appstream
)
# Only for "test --thorough": clang and libFuzzer for the fuzz targets, llvm-symbolizer for their reports.
thorough_packages=(clang-14 libclang-rt-14-dev llvm-14)
# Only for "package": CPack's DEB generator reads the program's libraries with dpkg-shlibdeps and
# file; lintian checks the package.
package_packages=(dpkg-dev file lintian)
# For the web edition ("web", and "test", which tests it): Debian's emscripten, whose library cache
# comes ready-built (nothing is downloaded), and Debian's Chromium and Firefox for the page's
# tests. Node.js and npm (the page's bundler, charting library and browser driver come from the npm
# registry) are installed only where the machine has none.
web_packages=(emscripten chromium firefox-esr)
# Only for "screenshots": a private X display with a window manager, and the tools that drive the
# program and capture its windows.
screenshot_packages=(xvfb openbox imagemagick xdotool)
# Only for "bench-cli": the pandas + numpy peer the command line is measured against.
bench_packages=(python3-pandas python3-numpy)

install_missing() {
    local missing=()
    command -v node >/dev/null || missing+=(nodejs)
    command -v npm >/dev/null || missing+=(npm)
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q \
        --no-install-recommends "${missing[@]}"
}

# Every build goes through ccache, its cache in the user's home (~/.cache/ccache), so a second run
# on the same machine, or another checkout of the project, compiles only what changed. Paths under
# the checkout are hashed relative to it, so two checkouts share the cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
launcher=()

build() {
    # Looked for here, after install_missing has installed it.
    command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUZERUR_WERROR=ON "${launcher[@]}" "$@"
    cmake --build build --parallel
}

# The web edition: the engine and web/ built with emcmake into build/web-wasm/, then the page
# assembled into build/web/ by web/build_page.mjs with the npm packages of web/package-lock.json.
build_web() {
    # Debian's emscripten finds its node modules (acorn) there, also under a node that is not
    # Debian's.
    export NODE_PATH=/usr/share/nodejs
    # npm ci only when the lock file changed since the last install.
    if ! cmp -s web/package-lock.json web/node_modules/.ruzerur-package-lock.json; then
        (cd web && npm ci --no-audit --no-fund)
        cp web/package-lock.json web/node_modules/.ruzerur-package-lock.json
    fi
    emcmake cmake -S . -B build/web-wasm -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DRUZERUR_WERROR=ON
    cmake --build build/web-wasm --parallel
    node web/build_page.mjs build/web-wasm/web build/web
}

# The whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/). They find
# the same faults at -O1, and line tables are all their reports need: both compile much faster than
# -O2 -g. Neither the benchmarks nor the web module (its tests run above, on the normal build) are
# built again.
build_asan() {
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUZERUR_WERROR=ON "${launcher[@]}" \
        -DRUZERUR_SANITIZE=ON -DRUZERUR_BUILD_BENCHMARKS=OFF -DRUZERUR_BUILD_WEB_MODULE=OFF \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
    cmake --build build-asan --parallel
}

# The fuzz targets (build-fuzz/) with clang and libFuzzer, and only what they use.
build_fuzz() {
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUZERUR_WERROR=ON "${launcher[@]}" \
        -DCMAKE_CXX_COMPILER=clang++-14 -DRUZERUR_FUZZ=ON -DRUZERUR_BUILD_GUI=OFF -DRUZERUR_BUILD_BENCHMARKS=OFF \
        -DRUZERUR_BUILD_WEB_MODULE=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
    cmake --build build-fuzz --target fuzzers --parallel
}

# Stage times: "timed NAME COMMAND..." runs a stage and keeps how long it took; the list is printed
# when the run ends, whether it passed or failed (set -e ends it in the stage that failed).
stage_names=()
stage_seconds=()
stage_start=0
timed() {
    stage_names+=("$1")
    stage_start=$SECONDS
    shift
    "$@"
    stage_seconds+=($((SECONDS - stage_start)))
}
print_stage_times() {
    [ ${#stage_names[@]} -eq 0 ] && return 0
    local i seconds total=0
    echo "Stage times:"
    for i in "${!stage_names[@]}"; do
        seconds=${stage_seconds[$i]:-$((SECONDS - stage_start))}
        printf '  %-12s %5d s%s\n' "${stage_names[$i]}" "$seconds" "$([ -z "${stage_seconds[$i]:-}" ] && echo '  (failed)')"
        total=$((total + seconds))
    done
    printf '  %-12s %5d s\n' total "$total"
}
trap print_stage_times EXIT

case "${1:-}" in
run)
    install_missing
    build
    exec build/bin/ruzerur
    ;;
test)
    # "test --thorough" (what CI runs) goes on with the whole suite built with AddressSanitizer and
    # UndefinedBehaviorSanitizer (build-asan/), then the fuzz targets for FUZZ_SECONDS (150) in all,
    # shared among them.
    thorough=false
    case "${2:-}" in
    "") ;;
    --thorough) thorough=true packages+=("${thorough_packages[@]}") ;;
    *) echo "usage: $0 test [--thorough]" >&2 && exit 2 ;;
    esac
    packages+=("${web_packages[@]}")
    timed install install_missing
    timed build build -DRUZERUR_WEB_TESTS=ON
    timed web build_web
    export QT_QPA_PLATFORM=offscreen
    timed tests ctest --test-dir build --output-on-failure --parallel "$(nproc)"
    if $thorough; then
        # Qt and the system libraries are not instrumented: the few leaks they own are suppressed.
        export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"
        export UBSAN_OPTIONS=print_stacktrace=1
        # The map module carries its own copy of the window code the program holds, and the
        # program's copy stands for both when the module loads (the program exports its symbols):
        # ASan would report every such global as defined twice. Level 1 still reports a global
        # defined twice with different sizes, an ODR violation that would matter.
        export ASAN_OPTIONS=detect_odr_violation=1
        timed "asan build" build_asan
        timed "asan tests" ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)"
        timed "fuzz build" build_fuzz
        timed fuzz fuzz/run_fuzzers.sh "${FUZZ_SECONDS:-150}" build-fuzz
    fi
    ;;
web)
    packages+=("${web_packages[@]}")
    install_missing
    build_web
    ls -l build/web/ruzerur.html build/web/static/
    ;;
package)
    packages+=("${package_packages[@]}")
    install_missing
    build
    rm -f build/packages/ruzerur_*.deb
    (cd build && cpack -G DEB)
    # lintian ends with an error code on errors; the notes it gives are listed in the README.
    lintian --display-info --tag-display-limit 0 build/packages/ruzerur_*.deb
    ls -l build/packages/ruzerur_*.deb
    ;;
screenshots)
    packages+=("${screenshot_packages[@]}")
    install_missing
    build
    shift
    scripts=("$@")
    [ ${#scripts[@]} -eq 0 ] && scripts=(docs/take_screenshots.sh docs/take_place_screenshots.sh
                                         docs/take_map_screenshots.sh docs/take_warming_screenshots.sh)
    for script in "${scripts[@]}"; do "$script" build; done
    ;;
bench-cli)
    packages+=("${bench_packages[@]}")
    install_missing
    build
    shift
    bench/cli/measure_cli.py build "$@"
    ;;
*)
    echo "usage: $0 run|test [--thorough]|package|web|screenshots|bench-cli" >&2
    exit 2
    ;;
esac
