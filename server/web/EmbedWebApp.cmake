# Writes OUTPUT, a C++ source defining webAppFiles() (server/src/api/WebAppFiles.h) with the bytes of each
# file of FILES, a list of NAME=PATH entries separated by "|". The entity tag of a file is the start of
# its SHA-256, so a client's cached copy is revalidated exactly when the bytes changed.
#
#   cmake -D OUTPUT=WebAppFiles.cpp -D "FILES=index.html=/path/index.html|app.js=/path/app.js" -P EmbedWebApp.cmake

string(REPLACE "|" ";" entries "${FILES}")
set(arrays "")
set(rows "")
set(index 0)
foreach(entry IN LISTS entries)
  string(FIND "${entry}" "=" equals)
  string(SUBSTRING "${entry}" 0 ${equals} name)
  math(EXPR pathStart "${equals} + 1")
  string(SUBSTRING "${entry}" ${pathStart} -1 path)
  file(READ "${path}" hex HEX)
  # Every byte as an escape: no escape can swallow the digit after it, and any byte is safe.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  file(SHA256 "${path}" hash)
  string(SUBSTRING "${hash}" 0 20 tag)
  string(APPEND arrays "constexpr char file${index}[] = \"${escaped}\";\n")
  string(APPEND rows "    {\"${name}\", \"\\\"${tag}\\\"\", {file${index}, sizeof file${index} - 1}},\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE "${OUTPUT}.new"
  "// Made by server/web/EmbedWebApp.cmake from server/web/app at build time.\n"
  "#include \"api/WebAppFiles.h\"\n\n"
  "namespace {\n\n${arrays}\n"
  "constexpr WebAppFile files[] = {\n${rows}};\n\n"
  "} // namespace\n\n"
  "std::span<const WebAppFile> webAppFiles()\n{\n    return files;\n}\n")
# An unchanged file keeps its time stamp, so the server library is not rebuilt for nothing.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
