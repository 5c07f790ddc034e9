# Box2D 2.4.1 built with the game, from the source scripts/setup fetched from Debian and
# patched (third_party/box2d-patches): the recorded drops replay only on this one build, so
# it never comes from the system. Static, with the game's own float rules (no fused
# multiply-add contraction, no fast-math), whatever the preset; optimised even in debug
# builds, which only changes its speed.
set(PINFALL_BOX2D_DIR ${PROJECT_SOURCE_DIR}/.deps/box2d-2.4.1)
if(NOT EXISTS ${PINFALL_BOX2D_DIR}/.pinfall-stamp)
  message(FATAL_ERROR "Box2D's source is missing in .deps/: run scripts/setup (make build does).")
endif()
# Setup rewrites the folder when the pinned source or a patch changes: configure again then.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PINFALL_BOX2D_DIR}/.pinfall-stamp)

file(GLOB PINFALL_BOX2D_SOURCES
  ${PINFALL_BOX2D_DIR}/src/collision/*.cpp
  ${PINFALL_BOX2D_DIR}/src/common/*.cpp
  ${PINFALL_BOX2D_DIR}/src/dynamics/*.cpp
  ${PINFALL_BOX2D_DIR}/src/rope/*.cpp)
add_library(pinfall_box2d STATIC ${PINFALL_BOX2D_SOURCES})
target_include_directories(pinfall_box2d SYSTEM PUBLIC ${PINFALL_BOX2D_DIR}/include)
target_include_directories(pinfall_box2d PRIVATE ${PINFALL_BOX2D_DIR}/src)
set_target_properties(pinfall_box2d PROPERTIES
  CXX_STANDARD 11 CXX_EXTENSIONS OFF POSITION_INDEPENDENT_CODE ON)
# Third-party code: its warnings are not ours to fix (the CI preset makes ours errors).
target_compile_options(pinfall_box2d PRIVATE -w -ffp-contract=off -fno-fast-math $<$<CONFIG:Debug>:-O2>)
add_library(box2d::box2d ALIAS pinfall_box2d)
