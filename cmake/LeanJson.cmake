# nlohmann/json without its string literal operators (`"..."_json`, `"..."_json_pointer`).
# They are inline functions of the header, so every unit that includes it - through the
# precompiled header, all of them - instantiates a whole parser for plain `nlohmann::json`
# at its end, used or not: ~0.6 s of each unit's compile (45 of its 59 MB of deferred
# template work). The game uses `ordered_json` and no literals. A copy of the installed
# header with the two operators left out goes first on the include path of every target; the
# rest of the library comes from its installed files. A header that does not look as expected
# (another release) is used as it is.
function(ts_lean_json)
  get_target_property(dirs nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES)
  find_file(TS_JSON_HEADER nlohmann/json.hpp HINTS ${dirs} NO_CACHE)
  if(NOT TS_JSON_HEADER)
    return()
  endif()
  file(READ ${TS_JSON_HEADER} text)
  set(begin "inline namespace literals\n{\ninline namespace json_literals\n{\n")
  set(end "}  // namespace json_literals\n}  // namespace literals\n")
  set(uses "#if JSON_USE_GLOBAL_UDLS\n")
  string(FIND "${text}" "${begin}" b)
  string(FIND "${text}" "${end}" e)
  string(FIND "${text}" "${uses}" u)
  if(b LESS 0 OR e LESS b OR u LESS e)
    message(STATUS "nlohmann/json: unexpected layout of ${TS_JSON_HEADER}; used as installed")
    return()
  endif()
  string(LENGTH "${end}" n)
  math(EXPR after "${e} + ${n}")
  string(SUBSTRING "${text}" 0 ${b} head)
  string(SUBSTRING "${text}" ${after} -1 tail)
  string(REPLACE "${uses}" "#if 0  // the literal operators are left out (cmake/LeanJson.cmake)\n" tail "${tail}")
  set(dir ${CMAKE_BINARY_DIR}/lean-json)
  file(MAKE_DIRECTORY ${dir}/nlohmann)
  # Rewritten only when it changes: a new time stamp would rebuild every unit.
  file(WRITE ${dir}/json.hpp.new "${head}${tail}")
  file(COPY_FILE ${dir}/json.hpp.new ${dir}/nlohmann/json.hpp ONLY_IF_DIFFERENT)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TS_JSON_HEADER})
  include_directories(BEFORE SYSTEM ${dir})
endfunction()
