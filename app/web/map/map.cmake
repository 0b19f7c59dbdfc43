# The map page and the MapLibre GL JS build it runs, bundled into the QML module's resources under
# qrc:/qt/qml/Kolavia/web/map/. The library comes from npm (package.json, package-lock.json beside this
# file), installed by scripts/bootstrap with `npm ci`: the app never fetches it at run time.
set(KOLAVIA_MAPLIBRE_DIST "${CMAKE_CURRENT_LIST_DIR}/node_modules/maplibre-gl/dist")
if(NOT EXISTS "${KOLAVIA_MAPLIBRE_DIST}/maplibre-gl.js" OR NOT EXISTS "${KOLAVIA_MAPLIBRE_DIST}/maplibre-gl.css")
  message(FATAL_ERROR "The map page's library is missing: ${KOLAVIA_MAPLIBRE_DIST}/maplibre-gl.js. "
                      "Run scripts/bootstrap (it runs `npm ci` in ${CMAKE_CURRENT_LIST_DIR}), then configure again.")
endif()

# Paths relative to app/, the folder of the QML module; the library's files are given their place
# beside the page, so the page loads them by their bare names.
foreach(file maplibre-gl.js maplibre-gl.css)
  set_source_files_properties(web/map/node_modules/maplibre-gl/dist/${file} PROPERTIES QT_RESOURCE_ALIAS web/map/${file})
endforeach()
set(KOLAVIA_MAP_PAGE_RESOURCES
  web/map/index.html
  web/map/map.js
  web/map/node_modules/maplibre-gl/dist/maplibre-gl.js
  web/map/node_modules/maplibre-gl/dist/maplibre-gl.css
)
