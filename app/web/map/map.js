'use strict';

// Applies what the app decides: the app sends commands ("init", "style", "draw", "camera") over the
// web channel and hears back the map's events. Nothing here chooses what to show or where to look.
// The page's state stays in plain script globals, where the app's tests read back what was drawn.
let map = null;
let channel = null;
let drawnLayers = [];
let labels = [];
let awaitingFrame = false;

function report(event) {
    channel.report(JSON.stringify(event));
}

function forgetDrawing() {
    for (const id of drawnLayers) {
        if (map.getLayer(id))
            map.removeLayer(id);
        if (map.getSource(id))
            map.removeSource(id);
    }
    drawnLayers = [];
    for (const label of labels)
        label.remove();
    labels = [];
}

function onTap(event) {
    // A tap on a label is the label's own (see addLabel).
    const target = event.originalEvent && event.originalEvent.target;
    if (target && target.closest && target.closest('.kolavia-label'))
        return;
    const tap = {type: 'tap', latitude: event.lngLat.lat, longitude: event.lngLat.lng};
    const layers = drawnLayers.filter(id => map.getLayer(id));
    const hit = layers.length
        ? map.queryRenderedFeatures(event.point, {layers}).find(f => f.properties && f.properties.stopIndex !== undefined)
        : undefined;
    if (hit)
        tap.stopIndex = hit.properties.stopIndex;
    report(tap);
}

function onRender() {
    if (!awaitingFrame || !drawnLayers.every(id => map.getSource(id) && map.isSourceLoaded(id)))
        return;
    awaitingFrame = false;
    report({type: 'frame'});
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
    // Bottom left: the view's switches take the bottom right corner.
    map.addControl(new maplibregl.AttributionControl({compact: true}), 'bottom-left');
    map.on('style.load', () => report({type: 'styleLoaded'}));
    map.once('load', () => report({type: 'ready'}));
    map.on('moveend', () => {
        const centre = map.getCenter();
        report({type: 'camera', center: [centre.lng, centre.lat], zoom: map.getZoom(), bearing: map.getBearing()});
    });
    map.on('click', onTap);
    map.on('render', onRender);
    map.on('error', event => report({type: 'error', message: String((event.error && event.error.message) || event.error || 'map error')}));
}

function addLabel(label) {
    const element = document.createElement('div');
    element.className = 'kolavia-label';
    element.textContent = label.text;
    element.dataset.stopIndex = String(label.stopIndex);
    element.style.fontSize = label.size + 'px';
    element.style.color = label.colour;
    element.addEventListener('click', () => report({type: 'tap', stopIndex: label.stopIndex}));
    labels.push(new maplibregl.Marker({element, anchor: 'center'}).setLngLat(label.coordinates).addTo(map));
}

function draw(command) {
    forgetDrawing();
    for (const entry of command.layers) {
        map.addSource(entry.id, entry.source);
        map.addLayer(Object.assign({}, entry.layer, {id: entry.id, source: entry.id}));
        drawnLayers.push(entry.id);
    }
    command.labels.forEach(addLabel);
    awaitingFrame = true;
    map.triggerRepaint();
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
        map.setStyle(command.style, {diff: false});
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
            report({type: 'error', message: String(error && error.message || error)});
        }
    });
    report({type: 'pageReady'});
});
