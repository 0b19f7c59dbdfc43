# QML views of the "Kolavia" module and the C++ painted items they use, relative to app/.
set(KOLAVIA_QML_FILES
  qml/Main.qml
)
set(KOLAVIA_VIEW_SOURCES
)
set(KOLAVIA_QML_RESOURCES
)
