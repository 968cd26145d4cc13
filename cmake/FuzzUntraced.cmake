# Byte loops whose comparisons the fuzz build does not trace: the archive
# coder, line splitting and character-set conversion compare bytes with
# ranges, line ends and table entries, which steer libFuzzer nowhere, and a
# traced comparison there cost most of a target's time on a file of the
# program's size (the message file, an archive block). Their edges are still
# counted. Each is compiled alone, with its own options; optimised a step
# further, so that the string classes' small accessors are inlined there
# instead of called in a copy that another source traces.
set(kyv_fuzz_untraced
  core/CodePages.cpp
  core/StrngLst.cpp
  core/StrngLstFiles.cpp
  core/UniCode.cpp
  engine/Crush.cpp
  engine/CrushCoder.cpp
  engine/CrushExpand.cpp
)
foreach(src ${kyv_fuzz_untraced})
  string(REGEX REPLACE "/.*" "" dir "${src}")
  set_source_files_properties(${CMAKE_SOURCE_DIR}/${src} DIRECTORY ${CMAKE_SOURCE_DIR}/${dir} PROPERTIES
                              SKIP_UNITY_BUILD_INCLUSION ON COMPILE_OPTIONS "-fno-sanitize-coverage=trace-cmp;-O2")
endforeach()
