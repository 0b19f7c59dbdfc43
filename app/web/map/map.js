'use strict';

// Applies what the app decides: the app sends commands ("init", "style", "paint", "draw", "camera") over
// the web channel and hears back the map's events. Nothing here chooses what to show or where to look.
// The page's state stays in plain script globals, where the app's tests read back what was drawn.
let map = null;
let channel = null;
let drawnLayers = [];
let drawnSources = [];
let labels = [];
// Grouped markers: the drawing's "clusters" (their source and the look of the counts), and the counts
// on screen.
let clusters = null;
let clusterCounts = [];
let awaitingFrame = false;

function report(event) {
    channel.report(JSON.stringify(event));
}

function reportError(error) {
    report({type: 'error', message: String((error && error.message) || error || 'map error')});
}

// Hidden from a style change until the app's drawing (and, in the dark, its colours) reaches it, so a
// style is never seen half done.
function showCanvas(shown) {
    map.getCanvas().style.visibility = shown ? 'visible' : 'hidden';
}

function forgetDrawing() {
    for (const id of drawnLayers) {
        if (map.getLayer(id))
            map.removeLayer(id);
    }
    for (const id of drawnSources) {
        if (map.getSource(id))
            map.removeSource(id);
    }
    drawnLayers = [];
    drawnSources = [];
    for (const marker of labels.concat(clusterCounts))
        marker.remove();
    labels = [];
    clusterCounts = [];
    clusters = null;
}

function expandCluster(sourceId, clusterId, center) {
    const source = map.getSource(sourceId);
    if (!source || typeof source.getClusterExpansionZoom !== 'function')
        return;
    source.getClusterExpansionZoom(clusterId)
        .then(zoom => report({type: 'tap', cluster: {center, zoom}}))
        .catch(reportError);
}

function onTap(event) {
    // A tap on a label or a count is the element's own (see htmlText).
    const target = event.originalEvent && event.originalEvent.target;
    if (target && target.closest && target.closest('.kolavia-label'))
        return;
    const tap = {type: 'tap', latitude: event.lngLat.lat, longitude: event.lngLat.lng};
    const layers = drawnLayers.filter(id => map.getLayer(id));
    const hit = layers.length
        ? map.queryRenderedFeatures(event.point, {layers})
            .find(f => f.properties && (f.properties.cluster || f.properties.stopIndex !== undefined))
        : undefined;
    if (hit && hit.properties.cluster) {
        expandCluster(hit.source, hit.properties.cluster_id, hit.geometry.coordinates);
        return;
    }
    if (hit)
        tap.stopIndex = hit.properties.stopIndex;
    report(tap);
}

// Grouped markers: a count over each group, and a marker's label only while its marker stands alone.
function followClusters() {
    if (!clusters || !map.getSource(clusters.source) || !map.isSourceLoaded(clusters.source))
        return;
    const alone = new Set();
    const groups = new Map();
    for (const feature of map.querySourceFeatures(clusters.source)) {
        const properties = feature.properties || {};
        if (properties.cluster)
            groups.set(properties.cluster_id, {count: properties.point_count, center: feature.geometry.coordinates});
        else if (properties.stopIndex !== undefined)
            alone.add(Number(properties.stopIndex));
    }
    for (const label of labels) {
        const element = label.getElement();
        const display = alone.has(Number(element.dataset.stopIndex)) ? '' : 'none';
        if (element.style.display !== display)
            element.style.display = display;
    }
    clusterCounts = clusterCounts.filter(count => {
        const id = Number(count.getElement().dataset.clusterId);
        if (groups.delete(id))
            return true;
        count.remove();
        return false;
    });
    for (const [id, group] of groups) {
        const source = clusters.source;
        const element = htmlText(String(group.count), clusters, () => expandCluster(source, id, group.center));
        element.classList.add('kolavia-count');
        element.dataset.clusterId = String(id);
        clusterCounts.push(new maplibregl.Marker({element, anchor: 'center'}).setLngLat(group.center).addTo(map));
    }
}

function onRender() {
    followClusters();
    if (!awaitingFrame || !drawnSources.every(id => map.getSource(id) && map.isSourceLoaded(id)))
        return;
    awaitingFrame = false;
    report({type: 'frame'});
}

function styleLayers() {
    return map.getStyle().layers.map(layer => ({id: layer.id, type: layer.type, paint: layer.paint || {}}));
}

function init(command) {
    const camera = command.camera.options;
    map = new maplibregl.Map({
        container: 'map',
        style: command.style,
        center: camera.center,
        zoom: camera.zoom,
        bearing: camera.bearing,
        pitch: camera.pitch,
        attributionControl: false,
    });
    showCanvas(false);
    // Bottom left: the view's switches take the bottom right corner.
    map.addControl(new maplibregl.AttributionControl({compact: true}), 'bottom-left');
    map.on('style.load', () => report({type: 'styleLoaded', layers: styleLayers()}));
    map.once('load', () => report({type: 'ready'}));
    map.on('moveend', () => {
        const centre = map.getCenter();
        report({type: 'camera', center: [centre.lng, centre.lat], zoom: map.getZoom(), bearing: map.getBearing()});
    });
    map.on('click', onTap);
    map.on('render', onRender);
    map.on('idle', followClusters);
    map.on('error', event => {
        const problem = {type: 'error', message: String((event.error && event.error.message) || event.error || 'map error')};
        if (typeof event.sourceId === 'string')
            problem.sourceId = event.sourceId;
        report(problem);
        // MapLibre draws no new frame after a tile that failed, and only a frame finds the map loaded:
        // without one, a map whose last tiles failed would never be ready nor idle.
        map.triggerRepaint();
    });
}

// A text over the map drawn by the page's fonts, in the drawing's look: size, colour and a halo around
// the letters.
function htmlText(text, look, onClick) {
    const element = document.createElement('div');
    element.className = 'kolavia-label';
    element.textContent = text;
    element.style.fontSize = look.size + 'px';
    element.style.color = look.colour;
    const width = look.haloWidth + 'px';
    element.style.textShadow = [[-1, -1], [1, -1], [-1, 1], [1, 1], [0, 0]]
        .map(([x, y]) => `${x}px ${y}px ${width} ${look.haloColour}`).join(', ');
    element.addEventListener('click', onClick);
    return element;
}

function addLabel(label) {
    const element = htmlText(label.text, label, () => report({type: 'tap', stopIndex: label.stopIndex}));
    element.dataset.stopIndex = String(label.stopIndex);
    // Grouped markers show their labels once followClusters knows which stand alone.
    if (clusters)
        element.style.display = 'none';
    labels.push(new maplibregl.Marker({element, anchor: 'center'}).setLngLat(label.coordinates).addTo(map));
}

function draw(command) {
    forgetDrawing();
    for (const entry of command.layers) {
        // An entry brings its own source, or draws from the one an earlier entry brought.
        const ownSource = typeof entry.source !== 'string';
        if (ownSource) {
            map.addSource(entry.id, entry.source);
            drawnSources.push(entry.id);
        }
        map.addLayer(Object.assign({}, entry.layer, {id: entry.id, source: ownSource ? entry.id : entry.source}));
        drawnLayers.push(entry.id);
    }
    clusters = command.clusters || null;
    command.labels.forEach(addLabel);
    showCanvas(true);
    awaitingFrame = true;
    map.triggerRepaint();
}

function paint(command) {
    for (const change of command.paints) {
        if (map.getLayer(change.layer))
            map.setPaintProperty(change.layer, change.property, change.value);
    }
}

function moveCamera(command) {
    if (command.method === 'fitBounds')
        map.fitBounds(command.bounds, command.options);
    else if (command.method === 'easeTo' || command.method === 'jumpTo')
        map[command.method](command.options);
}

function apply(command) {
    switch (command.type) {
    case 'init':
        init(command);
        break;
    case 'style':
        forgetDrawing();
        showCanvas(false);
        map.setStyle(command.style, {diff: false});
        break;
    case 'paint':
        paint(command);
        break;
    case 'draw':
        draw(command);
        break;
    case 'camera':
        moveCamera(command);
        break;
    }
}

new QWebChannel(qt.webChannelTransport, web => {
    channel = web.objects.map;
    channel.command.connect(json => {
        try {
            apply(JSON.parse(json));
        } catch (error) {
            reportError(error);
        }
    });
    report({type: 'pageReady'});
});
