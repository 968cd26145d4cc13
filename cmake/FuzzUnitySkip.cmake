# Sources that unity builds (the fuzz build, scripts/build) compile alone
# rather than in a unit: their file-local names meet those of another source
# of the same library.
set(kyv_fuzz_unity_skip
  builders/BMFmtNotes.cpp
  core/IOLibListings.cpp
  core/IOLibRecordFiles.cpp
  core/Initial.cpp
  core/Shutdown.cpp
  core/ui/MultiSelect.cpp
  core/ui/MultipleChoice.cpp
  engine/CrushExpand.cpp
  engine/DLLVTxtGetext.cpp
  engine/DLLVTxtRef.cpp
  engine/DLLVrsnIndex.cpp
  textwin/ui/MdiCTLOpen.cpp
  textwin/ui/Mdicform.cpp
  textwin/ui/MdicformMessages.cpp
  textwin/ui/MdicformPane.cpp
  textwin/ui/RichBoxMouse.cpp
  textwin/ui/RichBoxPaint.cpp
  textwin/ui/Showtxt.cpp
  textwin/ui/Vrs2Cpbd.cpp
  textwin/ui/WordCnt.cpp
)
foreach(src ${kyv_fuzz_unity_skip})
  # The property belongs to the folder that makes the library.
  string(REGEX REPLACE "/.*" "" dir "${src}")
  set_source_files_properties(${CMAKE_SOURCE_DIR}/${src} DIRECTORY ${CMAKE_SOURCE_DIR}/${dir} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endforeach()
