# The libraries stack. Each library links, and each of its sources includes,
# only libraries listed before it here. The QtCore libraries come first, in
# the order their folders build on one another; every widget library sits
# above all of them, in an order of its own (a folder's widgets may use any
# folder's QtCore code, but a QtCore library never reaches a widget). Subfolders
# other than ui/ and tests/ (the loadable modules) count as their folder's QtCore
# library. To put a new library in, add it where what it links is all before it.
set(KYV_LAYERS
    platform core engine compiler search notes textwin shell builders accessories bookkeeping installer langtools
    translation
    platform_ui core_ui compiler_ui textwin_ui search_ui accessories_ui shell_ui notes_ui bookkeeping_ui installer_ui
    langtools_ui translation_ui)

# The folder of each library whose name is not its folder's.
set(KYV_LAYER_FOLDER_installer install)

# kyv_layers_report(REPORT <file>): once every target of the tree is known,
# writes one line "<library> <linked library>" for each link between two
# libraries of the stack, and stops the configuration when one links a
# library at or above its own place. cmake/CheckLayers.cmake reads the file.
function(kyv_layers_report)
  cmake_parse_arguments(R "" "REPORT" "" ${ARGN})
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _kyv_layers_write [[${R_REPORT}]])")
endfunction()

function(_kyv_layers_write report)
  set(lines "")
  set(faults "")
  foreach(lib ${KYV_LAYERS})
    if(NOT TARGET ${lib})
      continue()
    endif()
    list(FIND KYV_LAYERS ${lib} own)
    set(deps "")
    get_target_property(type ${lib} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${lib} LINK_LIBRARIES)
      if(direct)
        list(APPEND deps ${direct})
      endif()
    endif()
    get_target_property(iface ${lib} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND deps ${iface})
    endif()
    list(REMOVE_DUPLICATES deps)
    foreach(raw ${deps})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${raw}")
      list(FIND KYV_LAYERS "${dep}" at)
      if(at LESS 0)
        continue()
      endif()
      string(APPEND lines "${lib} ${dep}\n")
      if(at GREATER_EQUAL own)
        string(APPEND faults "  ${lib} links ${dep}, which is not below it\n")
      endif()
    endforeach()
  endforeach()
  file(WRITE "${report}" "${lines}")
  if(faults)
    message(FATAL_ERROR "The libraries do not stack (cmake/KyvLayers.cmake gives the order):\n${faults}")
  endif()
endfunction()
