# Lays out the page's site from its parts, as a server serves it:
#   cmake -DSOURCE=web/site -DPROGRAM=dir -DSITE=dir [-DBROTLI=brotli] [-DZOPFLI=zopfli] -P site.cmake
# The scripts and the program (SOURCE's offline.js, keypad.js,
# screen_reader.js, page.js,
# PROGRAM's zelplay.js and zelplay.wasm) go in under names that carry the
# start of their SHA-256 (page.0123456789ab.js): a browser that keeps a
# file by guesswork, where the server sends no Cache-Control, never runs one
# build's zelplay.js with another's zelplay.wasm, and index.html, the one
# page that names them, brings a new build with it. index.html names them
# so (the wasm's link also with its size, for the loading's progress);
# sw.js, from sw.js.in, lists every file with its SHA-256 under the build's
# name, a hash over them. Beside each file that compresses, its .gz (gzip
# -9, or with ZOPFLI the same format some 5 % smaller) and, with BROTLI,
# its .br, for servers that send them as they are.
# The files of an earlier build that this one does not name are removed.
cmake_policy(VERSION 3.20)
foreach(v SOURCE PROGRAM SITE)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "site.cmake needs -D${v}=")
  endif()
endforeach()

set(hashed offline.js keypad.js screen_reader.js page.js zelplay.js zelplay.wasm)
set(plain manifest.webmanifest .htaccess)
set(icons icon-192.png icon-512.png icon-maskable-512.png favicon.ico)

file(READ ${SOURCE}/index.html page)
set(named "")
foreach(f IN LISTS hashed)
  if(f MATCHES "^zelplay\\.")
    set(from ${PROGRAM}/${f})
  else()
    set(from ${SOURCE}/${f})
  endif()
  file(SHA256 ${from} sum)
  string(SUBSTRING ${sum} 0 12 short)
  string(REGEX REPLACE "^([^.]+)\\.(.+)$" "\\1.${short}.\\2" name ${f})
  file(COPY_FILE ${from} ${SITE}/${name} ONLY_IF_DIFFERENT)
  # (emscripten marks the wasm executable; a served file is data.)
  file(CHMOD ${SITE}/${name} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND named ${name})
  set(attributes "")
  if(f STREQUAL "zelplay.wasm")
    file(SIZE ${from} bytes)
    set(attributes " data-bytes=\"${bytes}\"")
  endif()
  string(FIND "${page}" "\"${f}\"" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "index.html does not name ${f}")
  endif()
  string(REPLACE "\"${f}\"" "\"${name}\"${attributes}" page "${page}")
endforeach()
file(WRITE ${SITE}/index.html "${page}")
foreach(f IN LISTS plain)
  file(COPY_FILE ${SOURCE}/${f} ${SITE}/${f} ONLY_IF_DIFFERENT)
endforeach()

# An earlier build's scripts and program (and those of a build before the
# names carried their hashes), with their compressed copies.
file(GLOB earlier RELATIVE ${SITE} ${SITE}/*.????????????.js ${SITE}/*.????????????.wasm)
list(APPEND earlier ${hashed})
foreach(f IN LISTS earlier)
  if(NOT f IN_LIST named)
    file(REMOVE ${SITE}/${f} ${SITE}/${f}.gz ${SITE}/${f}.br)
  endif()
endforeach()

# The service worker's list: every file the page needs, with its SHA-256.
set(list "")
set(all "")
foreach(f index.html ${named} manifest.webmanifest ${icons})
  file(SHA256 ${SITE}/${f} sum)
  string(APPEND list "  \"${f}\": \"${sum}\",\n")
  string(APPEND all "${f}=${sum}\n")
endforeach()
string(SHA256 build "${all}")
string(SUBSTRING ${build} 0 16 ZEL_BUILD_HASH)
string(REGEX REPLACE ",\n$" "" ZEL_BUILD_FILES "${list}")
configure_file(${SOURCE}/sw.js.in ${SITE}/sw.js @ONLY)

# The compressed copies, made again only where the file changed.
find_program(gzip gzip REQUIRED)
foreach(f index.html sw.js manifest.webmanifest favicon.ico ${named})
  set(file ${SITE}/${f})
  if(NOT EXISTS ${file}.gz OR ${file} IS_NEWER_THAN ${file}.gz)
    if(ZOPFLI)
      execute_process(COMMAND ${ZOPFLI} -c ${file} OUTPUT_FILE ${file}.gz COMMAND_ERROR_IS_FATAL ANY)
    else()
      execute_process(COMMAND ${gzip} -9 -n -c ${file} OUTPUT_FILE ${file}.gz COMMAND_ERROR_IS_FATAL ANY)
    endif()
  endif()
  if(BROTLI AND (NOT EXISTS ${file}.br OR ${file} IS_NEWER_THAN ${file}.br))
    execute_process(COMMAND ${BROTLI} -q 11 -f -o ${file}.br ${file} COMMAND_ERROR_IS_FATAL ANY)
  elseif(NOT BROTLI)
    file(REMOVE ${file}.br)
  endif()
endforeach()
