# cmake -DROOT=<source dir> -P cmake/CheckCommandNames.cmake
# cmake -DSELF_TEST=<scratch dir> -P cmake/CheckCommandNames.cmake
# Fails, naming each file and line, where code spells a command id as a
# number instead of its name (each type's enum CommandId, and
# core/registry/BaseCommandIds.h for the base block):
#  - a call that takes an id with a literal one: ExecuteCommand(4, ...),
#    FireEvent(210, ...), FireEventStillHere, RunCommand..., Send...,
#    DelayCommand, RepeatCommand, InterpolateCommand, CancelCommands and
#    BroadcastCommand, the id first or after the object it goes to;
#  - an entry {9252, "..." in a file that defines a command table
#    (CommandEntry) or a reference-text table (CommandDoc, ValueDoc).
# With SELF_TEST it plants such ids in a small tree of its own and fails
# unless exactly the planted lines are reported.
set(folders core objects engine app demo examples tests bench)

set(callees "ExecuteCommand|FireEvent|FireEventStillHere|RunCommand[A-Za-z0-9]*|Send[A-Za-z0-9]*|DelayCommand|RepeatCommand|InterpolateCommand|CancelCommands|BroadcastCommand")
set(call "(^|[^A-Za-z0-9_])(${callees})(<[^<>()]*>)?\\(")
set(literal "[ ]*[0-9]+u?[ ]*[,)]")
set(id_first "${call}${literal}")
# The id after the object it goes to: an object is a variable (lowerCamel,
# maybe behind * or &), never a constant (kName, Type::kName) as an id is.
set(object "[ ]*[*&]*([a-jl-z_]|k[a-z0-9_])[^,()\"]*(\\(\\))?")
set(id_second "${call}${object},${literal}")
set(table "(CommandEntry<[A-Za-z0-9_:]+>|CommandDoc|ValueDoc)[ ]+[A-Za-z0-9_:]+\\[\\][ ]*=")
set(entry "{[ ]*[0-9]+u?,[ ]*\"")

# Appends "path:line: text" to the list named by out for every bare id of
# the file root/path.
function(scan_file root path out)
  file(READ "${root}/${path}" text)
  set(pattern "${id_first}|${id_second}")
  if(text MATCHES "${table}")
    set(pattern "${pattern}|${entry}")
  endif()
  if(NOT text MATCHES "${pattern}")
    return()
  endif()
  # Lines as list elements: the text's own semicolons and brackets would
  # split or join them, and a marker keeps empty lines in the count.
  string(REPLACE ";" "@semicolon@" text "${text}")
  string(REPLACE "[" "@open@" text "${text}")
  string(REPLACE "]" "@close@" text "${text}")
  string(REPLACE "\n" ";@" lines "@${text}")
  set(found ${${out}})
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "${pattern}")
      string(REGEX REPLACE "^@[ ]*" "" shown "${line}")
      list(APPEND found "${path}:${number}: ${shown}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/ScanSources.cmake")

# The found lines, one a line, with their own semicolons and brackets back.
function(listing found out)
  list(JOIN found "\n  " listed)
  string(REPLACE "@semicolon@" ";" listed "${listed}")
  string(REPLACE "@open@" "[" listed "${listed}")
  string(REPLACE "@close@" "]" listed "${listed}")
  set(${out} "${listed}" PARENT_SCOPE)
endfunction()

function(report found)
  listing("${found}" listed)
  message(FATAL_ERROR "Command ids spelled as numbers (name them: each type's enum CommandId, "
                      "core/registry/BaseCommandIds.h):\n  ${listed}\n")
endfunction()

if(SELF_TEST)
  file(REMOVE_RECURSE "${SELF_TEST}")
  file(WRITE "${SELF_TEST}/core/Planted.cpp"
       "const CommandEntry<Object> table[] = {\n"
       "    {kCommandSetName, \"SetName\", C, 0, {}},\n"
       "    {17, \"SetPosition\", C, 0, {}},\n"
       "};\n"
       "void Plant(Object& object, CommandArgs args) {\n"
       "  object.ExecuteCommand(4, nullptr);\n"
       "  object.ExecuteCommand(kCommandSetActive, nullptr);\n"
       "  Send<float>(object, 59, 2.0f);\n"
       "  Send(object, kCommandSetActionStartTime, 2.0f);\n"
       "  object.FireEvent(210, nullptr);\n"
       "  if (args.Get<float>(128) > 0) world->DelayCommand(object, 14272, nullptr, 1, kScheduleGeneral);\n"
       "  if (!object.FireEventStillHere(79, nullptr)) return;\n"
       "  RunCommand(object, Window::kSetWindowHeight, 20.0f);\n"
       "  SendToChildren(12, args.Data());\n"
       "}\n")
  file(WRITE "${SELF_TEST}/tests/Clean.cpp"
       "// {4, \"Active\"} is no table here, and sizes are no ids.\n"
       "const Case cases[] = {{4, \"SetActive\"}};\n"
       "void Clean(Object& object, std::vector<int>& v) { v.resize(128); object.ExecuteCommand(ids[2], nullptr); }\n")
  scan_tree("${SELF_TEST}" "${folders}" found)
  list(TRANSFORM found REPLACE "^([^:]*:[0-9]+):.*$" "\\1" OUTPUT_VARIABLE places)
  set(expected core/Planted.cpp:3 core/Planted.cpp:6 core/Planted.cpp:8 core/Planted.cpp:10 core/Planted.cpp:11
               core/Planted.cpp:12 core/Planted.cpp:14)
  if(NOT places STREQUAL expected)
    listing("${found}" listed)
    message(FATAL_ERROR "The check reported other lines than the planted ones:\n  ${listed}\n")
  endif()
  message(STATUS "The planted ids were found, and only they.")
  return()
endif()

scan_tree("${ROOT}" "${folders}" found)
if(found)
  report("${found}")
endif()
