# C++ sources of the client library, relative to app/.
set(KOLAVIA_CORE_SOURCES
  # core: backend client and address rules, session token, strings and formats, avatars, root
  src/core/AppConstants.h
  src/core/LanguageCode.h
  src/core/QtTranslations.h src/core/QtTranslations.cpp
  src/core/StartFailure.h src/core/StartFailure.cpp
  src/core/AppIdentity.h src/core/AppIdentity.cpp
  src/core/ApiConstants.h src/core/ApiConstants.cpp
  src/core/ServiceAddresses.h src/core/ServiceAddresses.cpp
  src/core/WebEngineSetup.h src/core/WebEngineSetup.cpp
  src/core/ApiResponse.h
  src/core/ApiError.h src/core/ApiError.cpp
  src/core/ApiClient.h src/core/ApiClient.cpp
  src/core/ConnectWatch.h src/core/ConnectWatch.cpp
  src/core/Keyring.h
  src/core/SecretServiceKeyring.h src/core/SecretServiceKeyring.cpp
  src/core/TokenStore.h src/core/TokenStore.cpp
  src/core/WaitClock.h src/core/WaitClock.cpp
  src/core/AppStringTable.h
  src/core/AppStrings.h src/core/AppStrings.cpp
  src/core/AppStringsObject.h src/core/AppStringsObject.cpp
  src/core/AppStringsKeywordTexts.h
  src/core/PriceFormat.h src/core/PriceFormat.cpp
  src/core/Avatars.h src/core/Avatars.cpp
  src/core/DeleteLater.h
  src/core/AvatarTable.h src/core/AvatarTable.cpp
  src/core/DecimalText.h src/core/DecimalText.cpp
  src/core/TextFold.h src/core/TextFold.cpp
  src/core/NotifyingAssign.h
  src/core/BackoffSchedule.h src/core/BackoffSchedule.cpp
  src/core/BackendReachability.h src/core/BackendReachability.cpp
  src/core/WindowPlacement.h src/core/WindowPlacement.cpp
  src/core/WindowGeometry.h src/core/WindowGeometry.cpp
  # models
  src/models/ParseError.h
  src/models/JsonFields.h src/models/JsonFields.cpp
  src/models/User.h src/models/User.cpp
  src/models/FavoriteChange.h
  src/models/OpenNowRule.h src/models/OpenNowRule.cpp
  src/models/Destination.h src/models/Destination.cpp
  src/models/DestinationListModel.h src/models/DestinationListModel.cpp
  src/models/CategoryTable.h src/models/CategoryTable.cpp
  src/models/TagTable.h src/models/TagTable.cpp
  src/models/InterestTable.h src/models/InterestTable.cpp
  # providers
  src/providers/AuthProvider.h src/providers/AuthProvider.cpp
  src/providers/SettingsProvider.h src/providers/SettingsProvider.cpp
  src/providers/SearchArgs.h src/providers/SearchArgs.cpp
  src/providers/DestinationCache.h src/providers/DestinationCache.cpp
  src/providers/CatalogueAnswers.h src/providers/CatalogueAnswers.cpp
  src/providers/DestinationProvider.h src/providers/DestinationProvider.cpp
  src/providers/FavoritesProvider.h src/providers/FavoritesProvider.cpp
  src/providers/SessionRecord.h src/providers/SessionRecord.cpp
  src/providers/UserScopedStore.h
  # services: devices and outside services
  src/services/LocationService.h src/services/LocationService.cpp
  src/services/ShareService.h src/services/ShareService.cpp
  src/services/CancelToken.h src/services/CancelToken.cpp
  src/services/ImageByteCache.h src/services/ImageByteCache.cpp
  src/services/ImageClient.h src/services/ImageClient.cpp
  src/services/LiveConnection.h src/services/LiveConnection.cpp
  src/services/NetworkImageLoader.h src/services/NetworkImageLoader.cpp
  src/services/NetworkImageProvider.h src/services/NetworkImageProvider.cpp
  src/services/OutsideServiceClient.h src/services/OutsideServiceClient.cpp
  src/services/WeatherInfo.h src/services/WeatherInfo.cpp
  src/services/WeatherService.h src/services/WeatherService.cpp
  src/services/MapPoint.h src/services/MapPoint.cpp
  src/services/TransportMode.h src/services/TransportMode.cpp
  src/services/RouteLabels.h src/services/RouteLabels.cpp
  src/services/RouteStep.h src/services/RouteStep.cpp
  src/services/RouteResult.h src/services/RouteResult.cpp
  src/services/DirectionsService.h src/services/DirectionsService.cpp
  src/services/PhotoUploadForm.h src/services/PhotoUploadForm.cpp
  src/services/QrCodeReader.h src/services/QrCodeReader.cpp
  src/services/QrCameraService.h src/services/QrCameraService.cpp
  # screen state
  src/screens/FormValidators.h src/screens/FormValidators.cpp
  src/screens/AuthFormState.h src/screens/AuthFormState.cpp
  src/screens/BootstrapState.h src/screens/BootstrapState.cpp
  src/screens/OnboardingScreenState.h src/screens/OnboardingScreenState.cpp
  src/screens/LoginScreenState.h src/screens/LoginScreenState.cpp
  src/screens/RegisterScreenState.h src/screens/RegisterScreenState.cpp
  src/screens/FavoritesScreenState.h src/screens/FavoritesScreenState.cpp
  src/screens/SearchFiltersState.h src/screens/SearchFiltersState.cpp
  src/screens/RainWarningBannerState.h src/screens/RainWarningBannerState.cpp
  src/screens/RoutePresentation.h src/screens/RoutePresentation.cpp
  src/screens/DirectionArrowState.h src/screens/DirectionArrowState.cpp
  src/screens/StartPointSearch.h src/screens/StartPointSearch.cpp
  src/screens/DirectionsScreenState.h src/screens/DirectionsScreenState.cpp
  src/screens/LocationViewScreenState.h src/screens/LocationViewScreenState.cpp
  src/screens/GalleryPhotos.h src/screens/GalleryPhotos.cpp
  src/screens/WeatherTile.h src/screens/WeatherTile.cpp
  src/screens/DestinationDetailState.h src/screens/DestinationDetailState.cpp
  src/screens/DestinationGalleryState.h src/screens/DestinationGalleryState.cpp
  src/screens/DestinationActivityState.h src/screens/DestinationActivityState.cpp
  src/screens/NearbyPlacesState.h src/screens/NearbyPlacesState.cpp
  src/screens/ExploreMapState.h src/screens/ExploreMapState.cpp
  src/screens/QrScanState.h src/screens/QrScanState.cpp
  # root: the app's wiring, above every other tier (the QML singleton App and the session lifecycle)
  src/root/SessionLifecycle.h src/root/SessionLifecycle.cpp
  src/root/KolaviaApp.h src/root/KolaviaApp.cpp
  src/root/Navigator.h src/root/Navigator.cpp
)
# AppStringsObject's property lines, written from the text table (moc does not expand its macro).
include(src/core/AppStringProperties.cmake)
