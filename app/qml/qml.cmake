# QML views of the "Kolavia" module and the C++ painted items they use, relative to app/.
set(KOLAVIA_QML_FILES
  qml/Main.qml
  qml/screens/AboutScreen.qml
  qml/screens/Bootstrap.qml
  qml/screens/HomeScreen.qml
  qml/screens/LoginScreen.qml
  qml/screens/OnboardingScreen.qml
  qml/screens/RegisterScreen.qml
  qml/screens/SettingsScreen.qml
  qml/widgets/AppLogoBadge.qml
  qml/widgets/AuthScaffold.qml
  qml/widgets/BrandPanel.qml
  qml/widgets/CenteredFlow.qml
  qml/widgets/DraggableLanguageButton.qml
  qml/widgets/FeaturePill.qml
  qml/widgets/FilledButton.qml
  qml/widgets/GlassCard.qml
  qml/widgets/GlassField.qml
  qml/widgets/GlassOutlinedButton.qml
  qml/widgets/GlobeCarLoader.qml
  qml/widgets/GradientButton.qml
  qml/widgets/InterestChip.qml
  qml/widgets/ListRow.qml
  qml/widgets/MaterialIcon.qml
  qml/widgets/OutlinedButton.qml
  qml/widgets/Paragraph.qml
  qml/widgets/PasswordToggle.qml
  qml/widgets/RadialGlow.qml
  qml/widgets/SectionHeading.qml
  qml/widgets/SegmentedButtons.qml
  qml/widgets/SnackBar.qml
  qml/widgets/TextLinkButton.qml
  qml/widgets/ThemedCard.qml
  qml/widgets/TitleBar.qml
)
set(KOLAVIA_VIEW_SOURCES
  src/core/AppTheme.h src/core/AppTheme.cpp
  src/widgets/GlobeCarGeometry.h src/widgets/GlobeCarGeometry.cpp
  src/widgets/GlobeCarPainter.h src/widgets/GlobeCarPainter.cpp
  src/widgets/HillsGeometry.h src/widgets/HillsGeometry.cpp
  src/widgets/HillsPainter.h src/widgets/HillsPainter.cpp
)
set(KOLAVIA_QML_RESOURCES
  assets/icon/app_icon.svg
)

# The generated QML type registrations include the headers of the view types by file name.
include_directories(src/core src/widgets)
