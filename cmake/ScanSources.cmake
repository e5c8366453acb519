# scan_tree(<root> <folders> <out>): calls scan_file(<root> <path> <out>),
# which the including script defines, for every .h and .cpp below each of
# the folders of root, in folder order and then by path; scan_file appends
# what it finds to the list named by out.
function(scan_tree root folders out)
  set(found "")
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE sources RELATIVE "${root}" "${root}/${folder}/*.h" "${root}/${folder}/*.cpp")
    list(SORT sources)
    foreach(source IN LISTS sources)
      scan_file("${root}" "${source}" found)
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
