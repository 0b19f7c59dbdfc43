'use strict';

// The public page of Kolavia: /app/#/d/{id} shows one place of the catalogue, read-only, to anyone
// who opens a shared link or scans a place's QR code. Every text taken from a place is put in the page
// as text (textContent, text nodes), never as markup.

const TEXTS = {
  fr: {
    tagline: 'Votre compagnon de voyage à Yaoundé',
    landingText: 'Découvrez les lieux de la ville, préparez vos sorties et partagez-les avec vos amis. '
      + 'Les liens des lieux partagés depuis l’application Kolavia s’ouvrent sur cette page.',
    loading: 'Chargement…',
    photos: 'Photos',
    photoAlt: '{name} — photo {n} sur {count}',
    quartier: 'Quartier : ',
    category: 'Catégorie : ',
    budget: 'Budget moyen',
    bestTime: 'Meilleur moment',
    free: 'Gratuit',
    about: 'À propos',
    history: 'Histoire',
    founded: 'Fondé en {year}',
    placeMap: 'Voir sur une carte',
    openStreetMap: 'Voir sur OpenStreetMap',
    notFoundTitle: 'Lieu introuvable',
    notFoundText: 'Ce lien ne mène à aucun lieu du catalogue : il a peut-être été retiré ou mal copié.',
    home: 'Retour à l’accueil',
    tripTitle: 'Pas encore disponible',
    tripText: 'Les sorties partagées ne s’ouvrent pas encore sur le web. Ouvrez ce lien dans l’application Kolavia.',
    errorTitle: 'Impossible d’afficher ce lieu',
    cannotReachServer: 'Impossible de contacter le serveur. Vérifiez votre connexion.',
    somethingWrong: 'Une erreur est survenue. Réessayez.',
    retry: 'Réessayer',
    footer: 'Kolavia · compagnon de voyage à Yaoundé',
    pageTitle: '{name} · Kolavia',
  },
  en: {
    tagline: 'Your travel companion in Yaoundé',
    landingText: 'Discover the places of the city, plan your outings and share them with your friends. '
      + 'Links to places shared from the Kolavia app open on this page.',
    loading: 'Loading…',
    photos: 'Photos',
    photoAlt: '{name} — photo {n} of {count}',
    quartier: 'District: ',
    category: 'Category: ',
    budget: 'Average budget',
    bestTime: 'Best time',
    free: 'Free',
    about: 'About',
    history: 'History',
    founded: 'Founded in {year}',
    placeMap: 'View on a map',
    openStreetMap: 'View on OpenStreetMap',
    notFoundTitle: 'Place not found',
    notFoundText: 'This link leads to no place of the catalogue: it may have been removed or copied wrongly.',
    home: 'Back to the home page',
    tripTitle: 'Not available yet',
    tripText: 'Shared trips do not open on the web yet. Open this link in the Kolavia app.',
    errorTitle: 'This place cannot be shown',
    cannotReachServer: 'Cannot reach the server. Please check your connection.',
    somethingWrong: 'Something went wrong. Please try again.',
    retry: 'Try again',
    footer: 'Kolavia · travel companion in Yaoundé',
    pageTitle: '{name} · Kolavia',
  },
};

// The app's category table: key, French label, English label.
const CATEGORY_LABELS = {
  attraction: ['Attractions', 'Attractions'],
  museum: ['Musées', 'Museums'],
  nature: ['Nature', 'Nature'],
  market: ['Marchés', 'Markets'],
  restaurant: ['Restaurants', 'Restaurants'],
  cafe: ['Cafés', 'Cafés'],
  hotel: ['Hôtels', 'Hotels'],
  entertainment: ['Sorties', 'Going out'],
  education: ['Écoles & Universités', 'Schools & Universities'],
  sports: ['Sport', 'Sports'],
  supermarket: ['Supermarchés', 'Supermarkets'],
  administrative: ['Administration', 'Administration'],
  health: ['Santé', 'Health'],
  transport: ['Transport', 'Transport'],
  travel_agency: ['Agences de voyage', 'Travel agencies'],
  bar: ['Bars', 'Bars'],
  snack: ['Snacks', 'Snacks'],
  gaming: ['Jeux vidéo', 'Video games'],
};

// Material icon outlines, 24 × 24.
const ICONS = {
  place: 'M12 2C8.13 2 5 5.13 5 9c0 5.25 7 13 7 13s7-7.75 7-13c0-3.87-3.13-7-7-7zm0 9.5c-1.38 0-2.5-1.12-2.5-2.5'
    + 's1.12-2.5 2.5-2.5 2.5 1.12 2.5 2.5-1.12 2.5-2.5 2.5z',
  price: 'M21.41 11.58l-9-9C12.05 2.22 11.55 2 11 2H4c-1.1 0-2 .9-2 2v7c0 .55.22 1.05.59 1.42l9 9c.36.36.86.58 1.41.58'
    + '.55 0 1.05-.22 1.41-.59l7-7c.37-.36.59-.86.59-1.41 0-.55-.23-1.06-.59-1.42zM5.5 7C4.67 7 4 6.33 4 5.5S4.67 4 5.5 4'
    + ' 7 4.67 7 5.5 6.33 7 5.5 7z',
  time: 'M11.99 2C6.47 2 2 6.48 2 12s4.47 10 9.99 10C17.52 22 22 17.52 22 12S17.52 2 11.99 2zM12 20c-4.42 0-8-3.58-8-8'
    + 's3.58-8 8-8 8 3.58 8 8-3.58 8-8 8zm.5-13H11v6l5.25 3.15.75-1.23-4.5-2.67z',
  history: 'M13 3c-4.97 0-9 4.03-9 9H1l3.89 3.89.07.14L9 12H6c0-3.87 3.13-7 7-7s7 3.13 7 7-3.13 7-7 7c-1.93 0-3.68-.79'
    + '-4.94-2.06l-1.42 1.42C8.27 19.99 10.51 21 13 21c4.97 0 9-4.03 9-9s-4.03-9-9-9zm-1 5v5l4.28 2.54.72-1.21-3.5-2.08'
    + 'V8H12z',
  map: 'M20.5 3l-.16.03L15 5.1 9 3 3.36 4.9c-.21.07-.36.25-.36.48V20.5c0 .28.22.5.5.5l.16-.03L9 18.9l6 2.1 5.64-1.9'
    + 'c.21-.07.36-.25.36-.48V3.5c0-.28-.22-.5-.5-.5zM15 19l-6-2.11V5l6 2.11V19z',
};

// The centre of Yaoundé, where a place without coordinates is put.
const DEFAULT_POSITION = { lat: 3.848, lng: 11.5021 };
const REQUEST_TIMEOUT_MS = 15000;
const OSM_ZOOM = 17;

const language = preferredLanguage(navigator.languages || [navigator.language]);
const texts = TEXTS[language];
const content = document.getElementById('content');
let shownRoute = 0;
// Set when the reader moved to another link of the page: the next view takes the focus to its heading.
let focusNextView = false;

// The first of the browser's languages that the page speaks; French when none is. From the list a browser
// sends as Accept-Language the server picks the same language, so a place's texts come in the page's.
function preferredLanguage(tags) {
  for (const tag of tags) {
    const primary = String(tag || '').toLowerCase().split('-')[0];
    if (Object.hasOwn(TEXTS, primary))
      return primary;
  }
  return 'fr';
}

function format(text, values) {
  return text.replace(/\{(\w+)\}/g, (whole, key) => (Object.hasOwn(values, key) ? String(values[key]) : whole));
}

// el('p', {class: 'x'}, 'text', child): an element whose string children become text nodes.
function el(tag, attributes, ...children) {
  const element = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes || {})) {
    if (value !== null && value !== undefined && value !== false)
      element.setAttribute(name, value === true ? '' : String(value));
  }
  for (const child of children) {
    if (child !== null && child !== undefined && child !== false)
      element.append(child);
  }
  return element;
}

function icon(name) {
  const svgNs = 'http://www.w3.org/2000/svg';
  const svg = document.createElementNS(svgNs, 'svg');
  svg.setAttribute('viewBox', '0 0 24 24');
  svg.setAttribute('aria-hidden', 'true');
  svg.setAttribute('focusable', 'false');
  svg.classList.add('icon');
  const path = document.createElementNS(svgNs, 'path');
  path.setAttribute('d', ICONS[name]);
  svg.append(path);
  return svg;
}

// 2500 → "2 500 FCFA"; 0 → "Gratuit".
function formatFcfa(amount) {
  if (amount === 0)
    return texts.free;
  const digits = String(Math.abs(amount));
  const grouped = digits.replace(/\B(?=(\d{3})+(?!\d))/g, ' ');
  return (amount < 0 ? '-' : '') + grouped + ' FCFA';
}

function categoryLabel(key) {
  if (!Object.hasOwn(CATEGORY_LABELS, key))
    return key;
  return CATEGORY_LABELS[key][language === 'fr' ? 0 : 1];
}

// A picture path of the server as a full address: "/media/x.jpg" and "media/x.jpg" alike.
function resolveImageUrl(path) {
  if (path === '')
    return '';
  if (/^https?:\/\//i.test(path))
    return path;
  return window.location.origin + (path.startsWith('/') ? '' : '/') + path;
}

// A link the page may open: only web addresses, so that no place text becomes a script to run.
function isWebAddress(text) {
  try {
    const url = new URL(text);
    return url.protocol === 'https:' || url.protocol === 'http:';
  } catch {
    return false;
  }
}

function openStreetMapLink(lat, lng) {
  const latitude = lat.toFixed(6);
  const longitude = lng.toFixed(6);
  return `https://www.openstreetmap.org/?mlat=${latitude}&mlon=${longitude}#map=${OSM_ZOOM}/${latitude}/${longitude}`;
}

// A place record of the catalogue read as the app reads it: a value of the wrong type refuses the record.
function readPlace(json) {
  if (json === null || typeof json !== 'object' || Array.isArray(json))
    throw new TypeError('not an object');
  const value = (key, type, fallback) => {
    const found = json[key];
    if (found === undefined || found === null)
      return fallback;
    if (typeof found !== type || (type === 'number' && !Number.isFinite(found)))
      throw new TypeError(key);
    return found;
  };
  const textList = (key) => {
    const found = json[key];
    if (found === undefined || found === null)
      return [];
    if (!Array.isArray(found) || found.some((item) => typeof item !== 'string'))
      throw new TypeError(key);
    return found;
  };
  const id = value('id', 'string', null);
  const name = value('name', 'string', null);
  if (id === null || name === null)
    throw new TypeError('id or name');
  const foundedYear = value('founded_year', 'number', null);
  return {
    id,
    name,
    quartier: value('quartier', 'string', ''),
    category: value('category', 'string', 'attraction'),
    description: value('description', 'string', ''),
    image: value('image', 'string', ''),
    images: textList('images'),
    avgPriceFcfa: Math.trunc(value('avg_price_fcfa', 'number', 0)),
    bestTime: value('best_time', 'string', ''),
    lat: value('lat', 'number', DEFAULT_POSITION.lat),
    lng: value('lng', 'number', DEFAULT_POSITION.lng),
    foundedYear: foundedYear === null ? null : Math.trunc(foundedYear),
    history: value('history', 'string', null),
    mapsUrl: value('maps_url', 'string', null),
  };
}

// The main photo then the others, each once, empty paths left out.
function galleryPhotos(place) {
  const photos = [];
  for (const path of [place.image, ...place.images]) {
    if (path !== '' && !photos.includes(path))
      photos.push(path);
  }
  return photos;
}

function show(...nodes) {
  content.replaceChildren(...nodes);
  content.removeAttribute('aria-busy');
  const heading = content.querySelector('h1');
  if (focusNextView && heading) {
    focusNextView = false;
    heading.setAttribute('tabindex', '-1');
    heading.focus();
  }
}

function homeLink(style = 'button') {
  return el('a', { class: style, href: '/app/' }, texts.home);
}

function showLanding() {
  document.title = 'Kolavia';
  show(el('section', { class: 'landing', 'aria-labelledby': 'landing-title' },
    el('img', { class: 'landing-icon', src: 'icon.svg', alt: '', width: 96, height: 96 }),
    el('h1', { id: 'landing-title' }, 'Kolavia'),
    el('p', { class: 'tagline' }, texts.tagline),
    el('p', { class: 'landing-text' }, texts.landingText)));
}

function showMessage(kind, title, text, ...actions) {
  document.title = format(texts.pageTitle, { name: title });
  show(el('section', { class: `message message-${kind}`, 'aria-labelledby': 'message-title' },
    el('h1', { id: 'message-title' }, title),
    el('p', {}, text),
    el('p', { class: 'actions' }, ...actions)));
}

function showNotFound() {
  showMessage('not-found', texts.notFoundTitle, texts.notFoundText, homeLink());
}

function showTrip() {
  showMessage('not-available', texts.tripTitle, texts.tripText, homeLink());
}

function showFailure(text) {
  const retry = el('button', { class: 'button', type: 'button' }, texts.retry);
  retry.addEventListener('click', () => route());
  showMessage('error', texts.errorTitle, text, retry, homeLink('button button-outlined'));
}

function photo(path, alt, className) {
  const image = el('img', { src: resolveImageUrl(path), alt, class: 'photo-image', decoding: 'async' });
  const frame = el('div', { class: `photo ${className}` }, image);
  // A picture that cannot load leaves the coloured frame, still named for screen readers.
  image.addEventListener('error', () => {
    image.remove();
    frame.setAttribute('role', 'img');
    frame.setAttribute('aria-label', alt);
  });
  return frame;
}

function gallery(place) {
  const photos = galleryPhotos(place);
  if (photos.length === 0)
    return el('div', { class: 'gallery' }, el('div', { class: 'photo photo-main photo-empty' }, icon('place')));
  const altOf = (index) => (photos.length === 1
    ? place.name
    : format(texts.photoAlt, { name: place.name, n: index + 1, count: photos.length }));
  const others = photos.slice(1).map((path, index) => el('li', {}, photo(path, altOf(index + 1), 'photo-small')));
  return el('section', { class: 'gallery', 'aria-label': texts.photos },
    photo(photos[0], altOf(0), 'photo-main'),
    others.length > 0 ? el('ul', { class: 'photo-list' }, ...others) : null);
}

function tile(iconName, label, value) {
  return el('div', { class: 'tile' }, el('dt', {}, label), el('dd', {}, icon(iconName), value));
}

function mapLink(place) {
  const own = place.mapsUrl !== null && isWebAddress(place.mapsUrl);
  const href = own ? place.mapsUrl : openStreetMapLink(place.lat, place.lng);
  return el('a', { class: 'button button-outlined', href, rel: 'noopener noreferrer' },
    icon('map'), own ? texts.placeMap : texts.openStreetMap);
}

function historyBox(place) {
  if (place.foundedYear === null && place.history === null)
    return null;
  return el('section', { class: 'history', 'aria-labelledby': 'history-title' },
    el('h2', { id: 'history-title' }, icon('history'), texts.history),
    place.foundedYear !== null ? el('p', { class: 'founded' }, format(texts.founded, { year: place.foundedYear })) : null,
    place.history !== null ? el('p', {}, place.history) : null);
}

function showPlace(place) {
  document.title = format(texts.pageTitle, { name: place.name });
  const about = place.description === '' ? null
    : el('section', { 'aria-labelledby': 'about-title' },
      el('h2', { id: 'about-title' }, texts.about),
      el('p', { class: 'description' }, place.description));
  show(el('article', { class: 'place', 'aria-labelledby': 'place-name' },
    gallery(place),
    el('div', { class: 'place-body' },
      el('p', { class: 'category' },
        el('span', { class: 'visually-hidden' }, texts.category), categoryLabel(place.category)),
      el('h1', { id: 'place-name' }, place.name),
      place.quartier === '' ? null : el('p', { class: 'quartier' }, icon('place'),
        el('span', { class: 'visually-hidden' }, texts.quartier), place.quartier),
      el('dl', { class: 'tiles' },
        tile('price', texts.budget, formatFcfa(place.avgPriceFcfa)),
        place.bestTime === '' ? null : tile('time', texts.bestTime, place.bestTime)),
      about,
      historyBox(place),
      el('p', { class: 'actions' }, mapLink(place)))));
}

async function fetchPlace(id) {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), REQUEST_TIMEOUT_MS);
  try {
    // Accept-Language is left as the browser sets it: the server answers the place's texts in it.
    return await fetch(`/destinations/${encodeURIComponent(id)}`, {
      headers: { Accept: 'application/json' },
      signal: controller.signal,
    });
  } finally {
    clearTimeout(timer);
  }
}

async function loadPlace(id, routeNumber) {
  const isCurrent = () => routeNumber === shownRoute;
  let response;
  try {
    response = await fetchPlace(id);
  } catch {
    if (isCurrent())
      showFailure(texts.cannotReachServer);
    return;
  }
  if (!isCurrent())
    return;
  if (response.status === 404) {
    showNotFound();
    return;
  }
  let place = null;
  if (response.ok) {
    try {
      place = readPlace(await response.json());
    } catch {
      place = null;
    }
  }
  if (!isCurrent())
    return;
  if (place === null)
    showFailure(texts.somethingWrong);
  else
    showPlace(place);
}

// "#/d/{id}": a place; "#/i/{id}": a trip; anything else: the landing.
function parseRoute(hash) {
  const match = /^#\/([di])\/(.*)$/.exec(hash);
  if (!match)
    return { kind: 'landing' };
  // Links carry the id as the app wrote it: escaped or not, a stray "%" included.
  let id = match[2];
  try {
    id = decodeURIComponent(id);
  } catch {
    // kept as written
  }
  return { kind: match[1] === 'd' ? 'place' : 'trip', id };
}

function route() {
  shownRoute += 1;
  const target = parseRoute(window.location.hash);
  if (target.kind === 'landing') {
    showLanding();
  } else if (target.kind === 'trip') {
    showTrip();
  } else if (target.id === '') {
    showNotFound();
  } else {
    content.setAttribute('aria-busy', 'true');
    content.replaceChildren(el('p', { class: 'loading' }, texts.loading));
    loadPlace(target.id, shownRoute);
  }
}

document.documentElement.lang = language;
document.getElementById('footer-text').textContent = texts.footer;
window.addEventListener('hashchange', () => {
  focusNextView = true;
  route();
});
route();
