# Benchmarks of the real Qt window, included from bench/CMakeLists.txt (build them in a
# Release build; see docs/performance_window.md):
#   vantiro_window_bench   Google Benchmark of keystrokes, keypad taps and chart changes in
#                          the real window under the offscreen platform, against bare widgets
#   vantiro_startup_probe  the program's start routine, ending after its first painted frame
#                          with the start-up time and resident memory
#   vantiro_minimal_window a minimal Qt Widgets program with the same kinds of controls that
#                          reports the same two figures (the start-up baseline)
#   vantiro_keystroke_pixels
#                          on an X display: key press to the result's new pixels (X DAMAGE), in
#                          the real window or in a bare window with two fields
#   vantiro_silent_clipboard_owner
#                          an X clipboard owner that never answers (bench/clipboard_probe.py)
# bench/startup_compare.sh runs them in alternating pairs.
if(VANTIRO_BUILD_APP)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets Test)
  find_package(benchmark REQUIRED)

  add_executable(vantiro_window_bench ${CMAKE_CURRENT_LIST_DIR}/window_bench.cpp)
  target_compile_features(vantiro_window_bench PRIVATE cxx_std_20)
  target_link_libraries(vantiro_window_bench PRIVATE vantiro_qt Qt6::Test benchmark::benchmark
                        vantiro_warnings)

  add_executable(vantiro_startup_probe ${CMAKE_CURRENT_LIST_DIR}/startup_probe.cpp)
  target_compile_features(vantiro_startup_probe PRIVATE cxx_std_20)
  target_link_libraries(vantiro_startup_probe PRIVATE vantiro_qt vantiro_warnings)

  add_executable(vantiro_memory_probe ${CMAKE_CURRENT_LIST_DIR}/memory_probe.cpp)
  target_compile_features(vantiro_memory_probe PRIVATE cxx_std_20)
  target_link_libraries(vantiro_memory_probe PRIVATE vantiro_qt Qt6::Test vantiro_warnings)

  find_package(ALSA REQUIRED)
  add_executable(vantiro_minimal_click ${CMAKE_CURRENT_LIST_DIR}/minimal_click.cpp)
  target_compile_features(vantiro_minimal_click PRIVATE cxx_std_20)
  target_link_libraries(vantiro_minimal_click PRIVATE ALSA::ALSA vantiro_warnings)
  target_include_directories(vantiro_minimal_click PRIVATE ${PROJECT_SOURCE_DIR})

  add_executable(vantiro_minimal_window ${CMAKE_CURRENT_LIST_DIR}/minimal_window.cpp)
  target_compile_features(vantiro_minimal_window PRIVATE cxx_std_20)
  target_link_libraries(vantiro_minimal_window PRIVATE Qt6::Widgets vantiro_warnings)
  target_include_directories(vantiro_minimal_window PRIVATE ${PROJECT_SOURCE_DIR})

  find_package(PkgConfig REQUIRED)
  pkg_check_modules(vantiro_xcb REQUIRED IMPORTED_TARGET xcb xcb-damage xcb-xtest)
  add_executable(vantiro_keystroke_pixels ${CMAKE_CURRENT_LIST_DIR}/keystroke_pixels.cpp)
  target_compile_features(vantiro_keystroke_pixels PRIVATE cxx_std_20)
  target_link_libraries(vantiro_keystroke_pixels PRIVATE vantiro_qt Qt6::Test PkgConfig::vantiro_xcb
                        vantiro_warnings)

  # A clipboard owner that never answers, for bench/clipboard_probe.py.
  add_executable(vantiro_silent_clipboard_owner ${CMAKE_CURRENT_LIST_DIR}/silent_clipboard_owner.cpp)
  target_compile_features(vantiro_silent_clipboard_owner PRIVATE cxx_std_20)
  target_link_libraries(vantiro_silent_clipboard_owner PRIVATE PkgConfig::vantiro_xcb
                        vantiro_warnings)

  set_target_properties(vantiro_window_bench vantiro_startup_probe vantiro_minimal_window
                        vantiro_keystroke_pixels vantiro_silent_clipboard_owner
                        PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()
