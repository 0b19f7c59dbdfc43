# QML views of the "Kolavia" module and the C++ painted items they use, relative to app/.
set(KOLAVIA_QML_FILES
  qml/Main.qml
  qml/screens/AboutScreen.qml
  qml/screens/AppMenuSheet.qml
  qml/screens/DestinationDetailScreen.qml
  qml/screens/DirectionsScreen.qml
  qml/screens/ExploreMapScreen.qml
  qml/screens/Bootstrap.qml
  qml/screens/ExploreTab.qml
  qml/screens/FavoritesScreen.qml
  qml/screens/HomeScreen.qml
  qml/screens/LocationViewScreen.qml
  qml/screens/LoginScreen.qml
  qml/screens/OnboardingScreen.qml
  qml/screens/PlaceholderTab.qml
  qml/screens/ProfileTab.qml
  qml/screens/QrScanScreen.qml
  qml/screens/RecommendationsTab.qml
  qml/screens/RegisterScreen.qml
  qml/screens/SearchFiltersSheet.qml
  qml/screens/SettingsScreen.qml
  qml/screens/ShareSheet.qml
  qml/screens/StartPointSheet.qml
  qml/widgets/AppDrawer.qml
  qml/widgets/AppLogoBadge.qml
  qml/widgets/AuthScaffold.qml
  qml/widgets/BottomNavBar.qml
  qml/widgets/BottomSheet.qml
  qml/widgets/BrandPanel.qml
  qml/widgets/CategoryPlaceholder.qml
  qml/widgets/CenteredFlow.qml
  qml/widgets/ChipRow.qml
  qml/widgets/CompactChip.qml
  qml/widgets/CountBadge.qml
  qml/widgets/DesktopDestCard.qml
  qml/widgets/DesktopSidebar.qml
  qml/widgets/DestinationActivitySection.qml
  qml/widgets/DestinationGallery.qml
  qml/widgets/DestinationQrDialog.qml
  qml/widgets/DiagonalGradient.qml
  qml/widgets/DirectionArrow.qml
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
  qml/widgets/InfoTile.qml
  qml/widgets/ListRow.qml
  qml/widgets/Map3DView.qml
  qml/widgets/MapPage.qml
  qml/widgets/MapSwitchButton.qml
  qml/widgets/MaterialIcon.qml
  qml/widgets/MiniStat.qml
  qml/widgets/NearbyPlacesSection.qml
  qml/widgets/NetworkImageSafe.qml
  qml/widgets/OfflineBanner.qml
  qml/widgets/OutlinedButton.qml
  qml/widgets/Paragraph.qml
  qml/widgets/PasswordToggle.qml
  qml/widgets/PlaceCollection.qml
  qml/widgets/PullToRefresh.qml
  qml/widgets/RadialGlow.qml
  qml/widgets/RainWarningBanner.qml
  qml/widgets/RoundActionButton.qml
  qml/widgets/RoundIconButton.qml
  qml/widgets/ScrollWatcher.qml
  qml/widgets/SectionHeading.qml
  qml/widgets/SegmentedButtons.qml
  qml/widgets/ShareButton.qml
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
  src/widgets/Map3DStop.h src/widgets/Map3DStop.cpp
  src/widgets/Map3DAnnotations.h src/widgets/Map3DAnnotations.cpp
  src/widgets/Map3DCamera.h src/widgets/Map3DCamera.cpp
  src/widgets/Map3DStyles.h src/widgets/Map3DStyles.cpp
  src/widgets/CssColour.h src/widgets/CssColour.cpp
  src/widgets/Map3DDarkLook.h src/widgets/Map3DDarkLook.cpp
  src/widgets/Map3DPageChannel.h src/widgets/Map3DPageChannel.cpp
  src/widgets/Map3DScene.h src/widgets/Map3DScene.cpp
  src/widgets/QrCodeItem.h src/widgets/QrCodeItem.cpp
)
# The map page (web/map/map.cmake: KOLAVIA_MAP_PAGE_RESOURCES, the page and its npm library).
include(web/map/map.cmake)
set(KOLAVIA_QML_RESOURCES
  ${KOLAVIA_MAP_PAGE_RESOURCES}
  assets/icon/app_icon.png
  # English labels of the catalogue's tags (the tags themselves are French words).
  assets/tag_labels_en.json
)
