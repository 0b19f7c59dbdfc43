# QML views of the "Kolavia" module and the C++ painted items they use, relative to app/.
set(KOLAVIA_QML_FILES
  qml/Main.qml
  qml/ViewTexts.qml
  qml/screens/AboutScreen.qml
  qml/screens/AppMenuSheet.qml
  qml/screens/Bootstrap.qml
  qml/screens/ExploreTab.qml
  qml/screens/FavoritesScreen.qml
  qml/screens/HomeScreen.qml
  qml/screens/LoginScreen.qml
  qml/screens/OnboardingScreen.qml
  qml/screens/PlaceholderTab.qml
  qml/screens/ProfileTab.qml
  qml/screens/RecommendationsTab.qml
  qml/screens/RegisterScreen.qml
  qml/screens/SearchFiltersSheet.qml
  qml/screens/SettingsScreen.qml
  qml/screens/ShareSheet.qml
  qml/widgets/AppDrawer.qml
  qml/widgets/AppLogoBadge.qml
  qml/widgets/AuthScaffold.qml
  qml/widgets/BottomNavBar.qml
  qml/widgets/BottomSheet.qml
  qml/widgets/BrandPanel.qml
  qml/widgets/CategoryPlaceholder.qml
  qml/widgets/CenteredFlow.qml
  qml/widgets/CompactChip.qml
  qml/widgets/CountBadge.qml
  qml/widgets/DesktopDestCard.qml
  qml/widgets/DesktopSidebar.qml
  qml/widgets/DestImage.qml
  qml/widgets/DestinationCard.qml
  qml/widgets/DraggableAppMenuButton.qml
  qml/widgets/DraggableLanguageButton.qml
  qml/widgets/DrawerEntry.qml
  qml/widgets/ErrorView.qml
  qml/widgets/FavoriteButton.qml
  qml/widgets/FeaturePill.qml
  qml/widgets/FilledButton.qml
  qml/widgets/FilterChip.qml
  qml/widgets/GlassCard.qml
  qml/widgets/GlassField.qml
  qml/widgets/GlassOutlinedButton.qml
  qml/widgets/GlobeCarLoader.qml
  qml/widgets/GradientButton.qml
  qml/widgets/HeroBanner.qml
  qml/widgets/InterestChip.qml
  qml/widgets/ListRow.qml
  qml/widgets/MaterialIcon.qml
  qml/widgets/MiniStat.qml
  qml/widgets/NetworkImageSafe.qml
  qml/widgets/OutlinedButton.qml
  qml/widgets/Paragraph.qml
  qml/widgets/PasswordToggle.qml
  qml/widgets/RadialGlow.qml
  qml/widgets/RoundActionButton.qml
  qml/widgets/RoundIconButton.qml
  qml/widgets/ScrollWatcher.qml
  qml/widgets/SectionHeading.qml
  qml/widgets/SegmentedButtons.qml
  qml/widgets/SnackBar.qml
  qml/widgets/TabHeader.qml
  qml/widgets/TextLinkButton.qml
  qml/widgets/ThemedCard.qml
  qml/widgets/TileToolButton.qml
  qml/widgets/TitleBar.qml
  qml/widgets/UserAvatar.qml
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

# The view texts still missing from the shared string table, one instance for all views.
set_source_files_properties(qml/ViewTexts.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)

# The generated QML type registrations include the headers of the view types by file name.
include_directories(src/core src/widgets)
