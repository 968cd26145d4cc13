# The layering check (run by ctest):
#   cmake -DSOURCE_DIR=<tree> -DLINK_REPORT=<file> -P cmake/CheckLayers.cmake
# Fails when a library of the stack (cmake/KyvLayers.cmake) links a library
# that is not below it (the link report written at configuration), or when a
# source of a folder, or of its ui/, includes a header of a library above its
# own, whether it names the header "folder/x.h", <folder/x.h> or by a path
# from its own folder ("../folder/x.h"). Tests are left out: a folder's test
# binary may use any library.
#
# The hook rule, for the folders of KYV_HOOK_HEADERS: a folder (a ui/ folder is
# one of its own) declares its hooks in its one hooks header, and no other of
# its sources declares a hook member; and no library sets a hook declared at
# or above its own place (a hook is for a lower library calling up: a routine
# of the same library or one below is called by name). A member whose comment
# calls it a test seam may be set by its own library's installation.
# A declaration is found wherever it stands on its line, with storage words and
# through an alias of THook; a Set() split over lines or made through a
# reference or pointer to the member counts; includes are judged by their
# normalised path.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR OR NOT LINK_REPORT)
  message(FATAL_ERROR "CheckLayers: SOURCE_DIR and LINK_REPORT are required")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
include("${CMAKE_CURRENT_LIST_DIR}/KyvLayers.cmake")

# The library a path of the tree belongs to ("" when none of the stack).
function(_layer_of path out)
  set(lib "")
  if(path MATCHES "^([^/]+)/(.*)$")
    set(folder "${CMAKE_MATCH_1}")
    set(rest "${CMAKE_MATCH_2}")
    set(name "${folder}")
    foreach(candidate ${KYV_LAYERS})
      if(DEFINED KYV_LAYER_FOLDER_${candidate} AND KYV_LAYER_FOLDER_${candidate} STREQUAL folder)
        set(name "${candidate}")
      endif()
    endforeach()
    if(rest MATCHES "^ui/")
      set(name "${name}_ui")
    elseif(rest MATCHES "^tests/")
      set(name "")
    endif()
    if(name IN_LIST KYV_LAYERS)
      set(lib "${name}")
    endif()
  endif()
  set(${out} "${lib}" PARENT_SCOPE)
endfunction()

set(faults "")

if(NOT EXISTS "${LINK_REPORT}")
  string(APPEND faults "  link report ${LINK_REPORT} is missing\n")
else()
  file(STRINGS "${LINK_REPORT}" report)
  foreach(line ${report})
    if(line MATCHES "^([^ ]+) ([^ ]+)$")
      list(FIND KYV_LAYERS "${CMAKE_MATCH_1}" own)
      list(FIND KYV_LAYERS "${CMAKE_MATCH_2}" at)
      if(own LESS 0 OR at GREATER_EQUAL own)
        string(APPEND faults "  ${CMAKE_MATCH_1} links ${CMAKE_MATCH_2}, which is not below it\n")
      endif()
    endif()
  endforeach()
endif()

set(patterns "")
foreach(lib ${KYV_LAYERS})
  string(REGEX REPLACE "_ui$" "" base "${lib}")
  if(DEFINED KYV_LAYER_FOLDER_${base})
    set(base "${KYV_LAYER_FOLDER_${base}}")
  endif()
  list(APPEND patterns "${SOURCE_DIR}/${base}/*.h" "${SOURCE_DIR}/${base}/*.cpp")
endforeach()
list(REMOVE_DUPLICATES patterns)
file(GLOB_RECURSE sources ${patterns})
foreach(source ${sources})
  file(RELATIVE_PATH where "${SOURCE_DIR}" "${source}")
  _layer_of("${where}" own_lib)
  if(NOT own_lib)
    continue()
  endif()
  list(FIND KYV_LAYERS ${own_lib} own)
  get_filename_component(own_dir "${where}" DIRECTORY)
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line ${includes})
    # Both forms count: "folder/x.h" and <folder/x.h> name a header from the
    # top of the tree; a quoted name that starts with "./" or "../", or that
    # names a file beside the source, is taken from the source's own folder.
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
      set(header "${CMAKE_MATCH_1}")
      if(header MATCHES "^\\.\\.?/" OR EXISTS "${SOURCE_DIR}/${own_dir}/${header}")
        cmake_path(SET header NORMALIZE "${own_dir}/${header}")
      endif()
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>")
      set(header "${CMAKE_MATCH_1}")
    else()
      continue()
    endif()
    # "engine/../shell/ui/x.h" names shell/ui/x.h.
    cmake_path(SET header NORMALIZE "${header}")
    _layer_of("${header}" header_lib)
    if(NOT header_lib OR header_lib STREQUAL own_lib)
      continue()
    endif()
    list(FIND KYV_LAYERS ${header_lib} at)
    if(at GREATER own)
      string(APPEND faults "  ${where} (${own_lib}) includes ${header} (${header_lib})\n")
    endif()
  endforeach()
endforeach()


# ---- the hook rule
# One entry a folder: "<folder>=<its hooks header>", or "<folder>=" for a
# folder that declares no hooks. To put a folder under the rule, gather its
# hook members into its header and add its entry here.
if(NOT DEFINED HOOK_HEADERS)
  set(HOOK_HEADERS
      platform= platform/ui=
      core=core/CoreHooks.h core/ui=core/ui/CoreUiHooks.h
      engine=engine/EngineHooks.h
      compiler=compiler/CompilerHooks.h compiler/ui=
      search= search/ui=search/ui/SearchUiHooks.h
      notes=notes/NotesHooks.h notes/ui=notes/ui/NotesUiHooks.h
      textwin=textwin/TextWinHooks.h textwin/ui=textwin/ui/MdiChildHooks.h
      builders=builders/BuilderHooks.h
      shell=shell/ShellHooks.h shell/ui=shell/ui/ShellUiHooks.h
      accessories= accessories/ui= bookkeeping= bookkeeping/ui= langtools= langtools/ui=
      translation=translation/TranslationHooks.h translation/ui=
      install=install/InstallHooks.h install/ui=install/ui/InstallUiHooks.h)
endif()
# Sources left out of the rule until their owner gathers their hooks.
if(NOT DEFINED HOOK_PENDING)
  set(HOOK_PENDING)
endif()
# Sources that make a table of hooks at run time, one a row (the menu
# commands' handlers, named "TMdiForm.<item>Click" from the command list):
# their hooks have no member of a hooks header to be declared as.
if(NOT DEFINED HOOK_TABLES)
  set(HOOK_TABLES shell/ShellCommands.cpp)
endif()

# The names that stand for a hook type: Services' own, and an alias of a
# THook ("using TName = ...THook<...>" or a typedef) in the source itself or
# in a header of the tree it includes, so that a hook declared through an
# alias is a hook too. An alias of the same name elsewhere (a handler type of
# another unit) does not count.
set(hook_types VoidHook BoolHook TextHook ChildHook)
set(alias_files "")
foreach(source ${sources})
  file(STRINGS "${source}" aliases REGEX "(using[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*=.*THook<|typedef.*THook<)")
  file(RELATIVE_PATH where "${SOURCE_DIR}" "${source}")
  foreach(alias IN LISTS aliases)
    set(alias_name "")
    if(alias MATCHES "using[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]*=")
      set(alias_name "${CMAKE_MATCH_1}")
    elseif(alias MATCHES ">[ \t]*([A-Za-z_][A-Za-z0-9_]*)[ \t]*;[ \t]*$")
      set(alias_name "${CMAKE_MATCH_1}")
    endif()
    if(alias_name AND NOT alias_name IN_LIST hook_types)
      list(APPEND ALIASES_OF_${where} "${alias_name}")
      list(APPEND alias_files "${where}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES alias_files)
# The type names a source sees, joined for a regular expression.
function(_hook_types_of where out)
  set(types ${hook_types} ${ALIASES_OF_${where}})
  if(alias_files)
    file(STRINGS "${SOURCE_DIR}/${where}" included REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS included)
      if(line MATCHES "[\"<]([^\">]*)[\">]")
        cmake_path(SET header NORMALIZE "${CMAKE_MATCH_1}")
        if(header IN_LIST alias_files)
          list(APPEND types ${ALIASES_OF_${header}})
        endif()
      endif()
    endforeach()
  endif()
  string(JOIN "|" joined ${types})
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()
# A line that declares (or defines) a hook member, for the type names Types;
# its name, when the line gives it. The declaration may follow a brace or a
# semicolon on the line (a one-line namespace) and carry storage words (a
# file-local static hook, an inline variable).
function(_hook_decl types out)
  set(storage "((extern|static|inline|thread_local|const|constexpr)[ \t]+)*")
  set(${out} "(^|[{;])[ \t]*${storage}(::)?(Services::)?(THook<|(${types})[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*([{;=(]|$))"
      PARENT_SCOPE)
endfunction()
function(_hook_name line types out)
  set(name "")
  if(line MATCHES "(^|[^A-Za-z0-9_])(${types})[ \t]+([A-Za-z_][A-Za-z0-9_]*)")
    set(name "${CMAKE_MATCH_3}")
  elseif(line MATCHES ">[ \t]*([A-Za-z_][A-Za-z0-9_]*)[ \t]*[{;(,]")
    set(name "${CMAKE_MATCH_1}")
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

set(hook_members "")      # "name=library" for every member of a hooks header
set(hook_seams "")        # members whose comment calls them a test seam
set(hook_folders "")
foreach(entry ${HOOK_HEADERS})
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 folder)
  list(LENGTH pair n)
  set(header "")
  if(n GREATER 1)
    list(GET pair 1 header)
  endif()
  list(APPEND hook_folders "${folder}")
  set(HEADER_OF_${folder} "${header}")
  if(NOT header OR NOT EXISTS "${SOURCE_DIR}/${header}")
    continue()
  endif()
  _layer_of("${header}" lib)
  _hook_types_of("${header}" types)
  _hook_decl("${types}" hook_decl)
  file(STRINGS "${SOURCE_DIR}/${header}" lines)
  set(comment "")
  set(struct_comment "")
  set(in_comment FALSE)
  set(pending_name FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*//[ \t]*(.*)$")
      if(NOT in_comment)
        set(comment "")
      endif()
      set(in_comment TRUE)
      string(APPEND comment " ${CMAKE_MATCH_1}")
      continue()
    endif()
    set(in_comment FALSE)
    # A struct's comment counts for each of its members.
    if(line MATCHES "^[ \t]*struct[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*{")
      set(struct_comment "${comment}")
      set(comment "")
      continue()
    elseif(line MATCHES "^[ \t]*};")
      set(struct_comment "")
    endif()
    set(name "")
    if(line MATCHES "${hook_decl}")
      _hook_name("${line}" "${types}" name)
      set(pending_name TRUE)
      if(name)
        set(pending_name FALSE)
      endif()
    elseif(pending_name AND line MATCHES "^[ \t]*(>[ \t]*)?([A-Za-z_][A-Za-z0-9_]*)[ \t]*[{;]")
      set(name "${CMAKE_MATCH_2}")
      set(pending_name FALSE)
    endif()
    if(name)
      list(APPEND hook_members "${name}=${lib}")
      string(TOLOWER "${struct_comment} ${comment}" lowered)
      if(lowered MATCHES "test seam")
        list(APPEND hook_seams "${name}")
      endif()
    endif()
    # A comment ends at the member it heads, unless it speaks of the
    # members that follow ("Test seams: ...").
    if(line MATCHES ";[ \t]*$" AND NOT comment MATCHES "[Ss]eams:")
      set(comment "")
    endif()
  endforeach()
endforeach()

# Declarations outside a folder's hooks header.
foreach(source ${sources})
  file(RELATIVE_PATH where "${SOURCE_DIR}" "${source}")
  if(where MATCHES "/tests/" OR where IN_LIST HOOK_PENDING)
    continue()
  endif()
  get_filename_component(dir "${where}" DIRECTORY)
  if(NOT dir IN_LIST hook_folders OR where STREQUAL "${HEADER_OF_${dir}}")
    continue()
  endif()
  if(where IN_LIST HOOK_TABLES)
    continue()
  endif()
  _hook_types_of("${where}" types)
  _hook_decl("${types}" hook_decl)
  file(STRINGS "${source}" lines REGEX "${hook_decl}")
  foreach(line IN LISTS lines)
    _hook_name("${line}" "${types}" name)
    # A source may define a hook its header declares "extern".
    if(where MATCHES "\\.cpp$" AND name AND HEADER_OF_${dir})
      file(STRINGS "${SOURCE_DIR}/${HEADER_OF_${dir}}" externs REGEX "^[ \t]*extern[ \t].*[ \t>]${name}[ \t]*;")
      if(externs)
        continue()
      endif()
    endif()
    if(HEADER_OF_${dir})
      string(APPEND faults "  ${where} declares hook ${name} outside ${HEADER_OF_${dir}}\n")
    else()
      string(APPEND faults "  ${where} declares hook ${name}; ${dir} declares no hooks\n")
    endif()
  endforeach()
endforeach()

# Set() of a hook from a library at or below the one that declares it.
foreach(source ${sources})
  file(RELATIVE_PATH where "${SOURCE_DIR}" "${source}")
  _layer_of("${where}" own_lib)
  if(NOT own_lib)
    continue()
  endif()
  list(FIND KYV_LAYERS ${own_lib} own)
  # The whole file, so that a call split over lines ("Hooks().Own" then
  # ".Set(...)") and a call through a reference or a pointer to the member
  # ("auto &own = Hooks().Own; own.Set(...)") are seen too.
  file(READ "${source}" text)
  set(space "[ \t\r\n]*")
  string(REGEX MATCHALL "\\.${space}[A-Za-z_][A-Za-z0-9_]*${space}\\.${space}Set${space}\\(" calls "${text}")
  string(REGEX MATCHALL "[&*]${space}[A-Za-z_][A-Za-z0-9_]*${space}=${space}&?[^;=]*\\.${space}[A-Za-z_][A-Za-z0-9_]*${space};"
         bindings "${text}")
  foreach(binding IN LISTS bindings)
    string(REGEX REPLACE "^[&*]${space}([A-Za-z_][A-Za-z0-9_]*).*$" "\\1" alias "${binding}")
    # (The list of matches has lost each binding's closing semicolon.)
    string(REGEX REPLACE "^.*\\.${space}([A-Za-z_][A-Za-z0-9_]*)${space};?$" "\\1" member "${binding}")
    if(NOT member MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
      continue()
    endif()
    if(text MATCHES "[^A-Za-z0-9_.>]${alias}${space}(\\.|->)${space}Set${space}\\(")
      list(APPEND calls ".${member}.Set(")
    endif()
  endforeach()
  foreach(line IN LISTS calls)
    foreach(call IN LISTS line)
      string(REGEX REPLACE "^\\.${space}([A-Za-z_][A-Za-z0-9_]*).*$" "\\1" name "${call}")
      set(declared "")
      set(above FALSE)
      foreach(member IN LISTS hook_members)
        if(member MATCHES "^${name}=(.*)$")
          list(FIND KYV_LAYERS "${CMAKE_MATCH_1}" at)
          list(APPEND declared "${CMAKE_MATCH_1}")
          if(at LESS own OR (at EQUAL own AND name IN_LIST hook_seams))
            set(above TRUE)
          endif()
        endif()
      endforeach()
      if(declared AND NOT above)
        list(REMOVE_DUPLICATES declared)
        string(APPEND faults "  ${where} (${own_lib}) sets hook ${name} of ${declared}, which is not below it: call the routine by name\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "The libraries do not stack (cmake/KyvLayers.cmake gives the order), or a hook breaks the hook rule:\n${faults}")
endif()
message(STATUS "Every library links and includes only libraries below it, and the hooks keep the hook rule")
