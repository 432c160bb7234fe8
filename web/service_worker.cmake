# Writes the page's service worker from its template: the list of the
# site's files with their SHA-256, and the build's name, a hash over them.
# cmake -DSITE=dir -DTEMPLATE=sw.js.in -DFILES=a,b,... -P service_worker.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(list "")
set(all "")
foreach(f IN LISTS FILES)
  file(SHA256 ${SITE}/${f} sum)
  string(APPEND list "  \"${f}\": \"${sum}\",\n")
  string(APPEND all "${f}=${sum}\n")
endforeach()
string(SHA256 build "${all}")
string(SUBSTRING ${build} 0 16 ZEL_BUILD_HASH)
string(REGEX REPLACE ",\n$" "" ZEL_BUILD_FILES "${list}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
