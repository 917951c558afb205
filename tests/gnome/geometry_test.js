// The extension's plain geometry, without a shell: which lines, watched areas
// and pointer moves it takes.   usage: gjs geometry_test.js GEOMETRY_JS
'use strict';

const {GLib} = imports.gi;
const System = imports.system;

const [, source] = GLib.file_get_contents(ARGV[0]);
const geometry = new Function(`${new TextDecoder().decode(source)}
    return {outerEdgeBands, lineRefusal, checkLines, checkWatches, moveAllowed, InvalidRequest,
        checkRecordCount, records, lineFields, watchFields, insideAny};`)();

let failures = 0;
function expect(name, actual, expected) {
    if (JSON.stringify(actual) !== JSON.stringify(expected)) {
        printerr(`FAIL ${name}: ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
        failures++;
    }
}

// Two 1920x1080 monitors side by side, as the test shell has them; and a
// taller one to the right of a smaller one.
const sideBySide = [
    {x: 0, y: 0, width: 1920, height: 1080},
    {x: 1920, y: 0, width: 1920, height: 1080},
];
const staggered = [
    {x: 0, y: 0, width: 1920, height: 1080},
    {x: 1920, y: 0, width: 1920, height: 1200},
];

const px = 1, py = 2, nx = 4, ny = 8;

expect('bands of two monitors side by side', geometry.outerEdgeBands(sideBySide).map(b => [b.x1, b.y1, b.x2, b.y2, b.away]), [
    [-1, 0, 3840, 32, py],
    [-1, 1048, 3840, 1080, ny],
    [0, -1, 32, 1080, px],
    [3808, -1, 3840, 1080, nx],
]);

// [name, monitors, line, accepted]
const lines = [
    ['the bottom line across both', sideBySide, [0, 1067, 3839, 1067, ny | px | nx], true],
    ['a bottom line that lets the pointer up only', sideBySide, [1920, 1067, 3839, 1067, ny], true],
    ['a zone end where the other monitor continues', sideBySide, [1919, 1068, 1919, 1079, nx | py | ny], true],
    ['a left line that lets the pointer right', sideBySide, [12, 0, 12, 1079, px], true],
    ['a line on the top edge', sideBySide, [100, 0, 900, 0, py], true],
    ['the bottom of the taller monitor', staggered, [1920, 1187, 3839, 1187, ny | px | nx], true],
    ['the exposed side of the taller monitor', staggered, [1932, 1080, 1932, 1199, px], true],
    ['in the middle of a screen', sideBySide, [2000, 500, 2600, 500, ny], false],
    ['between the monitors', sideBySide, [1920, 0, 1920, 1079, 0], false],
    ['too deep', sideBySide, [1920, 1000, 3839, 1000, ny], false],
    ['beyond the screen', sideBySide, [1920, 1100, 3839, 1100, ny], false],
    ['diagonal', sideBySide, [1920, 1060, 3839, 1070, ny], false],
    ['a point', sideBySide, [2000, 1067, 2000, 1067, ny], false],
    ['unknown directions', sideBySide, [1920, 1067, 3839, 1067, 16], false],
    ['negative directions', sideBySide, [1920, 1067, 3839, 1067, -1], false],
    ['left of the first monitor', sideBySide, [-1, 1067, 3839, 1067, ny], false],
    ['below the bottom', sideBySide, [100, 1081, 900, 1081, ny], false],
    ['a bottom line closed both ways', sideBySide, [1920, 1067, 3839, 1067, 0], false],
    ['a bottom line open only towards the edge', sideBySide, [1920, 1067, 3839, 1067, py | px | nx], false],
    ['a top line open only upwards', sideBySide, [0, 32, 32, 32, ny], false],
    ['a corner box side, closed', sideBySide, [32, 0, 32, 32, 0], false],
    ['a corner box side, open away from the top only', sideBySide, [32, 0, 32, 32, py | ny], false],
    ['a stub closed both ways', sideBySide, [1000, 1060, 1000, 1079, py | ny], false],
    ['a stub longer than the band', sideBySide, [1000, 1040, 1000, 1079, nx], false],
];
for (const [name, monitors, line, accepted] of lines) {
    const refusal = geometry.lineRefusal(line, geometry.outerEdgeBands(monitors), monitors);
    expect(name, refusal === null, accepted);
}

// The cage and the fence, each a set of lines that all used to be taken.
const cages = [
    ['a box over the top-left corner', [[32, 0, 32, 32, 0], [0, 32, 32, 32, 0]]],
    ['a fence below the top bar', [[0, 32, 1920, 32, 0], [1920, 32, 3839, 32, 0]]],
];
for (const [name, cage] of cages) {
    let error = null;
    try {
        geometry.checkLines(cage.flat(), geometry.outerEdgeBands(sideBySide), sideBySide);
    } catch (e) {
        error = e.dbusName;
    }
    expect(name, error, 'org.freedesktop.DBus.Error.InvalidArgs');
}

function errorOf(check) {
    try {
        check();
        return null;
    } catch (e) {
        return e instanceof geometry.InvalidRequest ? e.dbusName : String(e);
    }
}
const bands = geometry.outerEdgeBands(sideBySide);
expect('a watched zone', errorOf(() => geometry.checkWatches([[1920, 1068, 1920, 12]], bands)), null);
expect('a watch in the middle', errorOf(() => geometry.checkWatches([[2000, 500, 100, 12]], bands)),
    'org.freedesktop.DBus.Error.InvalidArgs');
expect('an empty watch', errorOf(() => geometry.checkWatches([[2000, 1068, 0, 12]], bands)),
    'org.freedesktop.DBus.Error.InvalidArgs');

// A request's flat arrays: counted before they are read, then split.
const limits = 'org.freedesktop.DBus.Error.LimitsExceeded';
const invalid = 'org.freedesktop.DBus.Error.InvalidArgs';
// [name, integers, fields, most records, error]
const counts = [
    ['no lines', 0, geometry.lineFields, 64, null],
    ['64 lines', 320, geometry.lineFields, 64, null],
    ['65 lines', 325, geometry.lineFields, 64, limits],
    ['a huge request', 500000, geometry.lineFields, 64, limits],
    ['a line and a part', 7, geometry.lineFields, 64, invalid],
    ['16 watches', 64, geometry.watchFields, 16, null],
    ['17 watches', 68, geometry.watchFields, 16, limits],
    ['a watch short of one integer', 3, geometry.watchFields, 16, invalid],
];
for (const [name, length, fields, max, error] of counts)
    expect(name, errorOf(() => geometry.checkRecordCount(length, fields, max, 'records')), error);
expect('two watched areas from their integers',
    geometry.records(Int32Array.of(0, 1068, 100, 12, 1920, 1068, 1920, 12), geometry.watchFields)
        .map(watch => [...watch]),
    [[0, 1068, 100, 12], [1920, 1068, 1920, 12]]);
// Each line of a request in turn, the last as well as the first.
const bottom = [0, 1067, 3839, 1067, ny | px | nx];
const middle = [2000, 500, 2600, 500, ny];
expect('two good lines', errorOf(() => geometry.checkLines(Int32Array.from([...bottom, ...bottom]), bands, sideBySide)),
    null);
expect('a good line, then a bad one',
    errorOf(() => geometry.checkLines(Int32Array.from([...bottom, ...middle]), bands, sideBySide)), invalid);

// Lines each taken alone that together may close a seam between monitors.
// Three monitors whose bottom two meet along 8 pixels only (x 28..36); one
// monitor below another, offset; and one below two, meeting the left one
// along 10 pixels only.
const narrowSeam = [
    {x: 0, y: 0, width: 92, height: 100},
    {x: -34, y: 100, width: 70, height: 99},
    {x: 28, y: 199, width: 72, height: 74},
];
const offset = [
    {x: 0, y: 0, width: 1920, height: 1080},
    {x: 500, y: 1080, width: 1920, height: 1080},
];
const belowTwo = [...sideBySide, {x: 1910, y: 1080, width: 1920, height: 1080}];
// [name, monitors, lines, error]
const requests = [
    ['a line over all of a seam, open downwards only', narrowSeam, [[8, 199, 36, 199, px | py | nx]], invalid],
    ['a line over all of a seam, a pixel above it', narrowSeam, [[8, 198, 36, 198, px | py | nx]], invalid],
    ['two lines that close a seam between them', narrowSeam,
        [[8, 199, 31, 199, px | py | nx], [32, 199, 36, 199, px | py | nx]], invalid],
    ['a line over all of a seam, open both ways', narrowSeam, [[8, 199, 36, 199, py | ny]], null],
    ['a line over part of a seam', narrowSeam, [[8, 199, 34, 199, px | py | nx]], null],
    ['a left zone below an offset monitor', offset,
        [[512, 1080, 512, 2159, px], [500, 1080, 511, 1080, ny]], null],
    ['a left zone closing one seam of two', belowTwo,
        [[1922, 1080, 1922, 2159, px], [1910, 1080, 1921, 1080, ny]], null],
];
for (const [name, monitors, request, error] of requests) {
    const requestBands = geometry.outerEdgeBands(monitors);
    for (const line of request)
        expect(`${name}: ${line} alone`, geometry.lineRefusal(line, requestBands, monitors), null);
    expect(name, errorOf(() => geometry.checkLines(Int32Array.from(request.flat()), requestBands, monitors)), error);
}

// [name, pointer, target, allowed] for a bottom zone 12 rows deep.
const bottomZone = [1920, 1068, 1920, 12];
const moves = [
    ['the nudge out of the zone', [2880, 1075], [2880, 1063], true],
    ['to just above the zone', [2880, 1079], [2880, 1067], true],
    ['within the zone', [2880, 1075], [2900, 1070], true],
    ['farther above the zone than it is deep', [2880, 1070], [2880, 1055], false],
    ['up the screen', [2880, 1075], [2880, 540], false],
    ['along the bottom past the limit', [2880, 1075], [2950, 1075], false],
    ['beside the zone', [1925, 1075], [1900, 1070], false],
    ['to nowhere', [2880, 1075], [NaN, 1070], false],
];
for (const [name, [x0, y0], [x, y], allowed] of moves)
    expect(name, geometry.moveAllowed(bottomZone, bands, x0, y0, x, y), allowed);
const leftZone = [0, 0, 12, 1080];
expect('the nudge out of a left zone', geometry.moveAllowed(leftZone, bands, 5, 500, 17, 500), true);
expect('into the screen from a left zone', geometry.moveAllowed(leftZone, bands, 5, 500, 30, 500), false);

// [name, pointer, inside] for the bottom zone and a left one: edges are half open.
const watched = [Int32Array.from(bottomZone), Int32Array.from(leftZone)];
const points = [
    ['in the bottom zone', [2880, 1075], true],
    ['on its top row', [1920, 1068], true],
    ['just above it', [2880, 1067], false],
    ['just right of it', [3840, 1075], false],
    ['in the left zone', [11, 500], true],
    ['just right of the left zone', [12, 500], false],
];
for (const [name, [x, y], inside] of points)
    expect(name, geometry.insideAny(watched, x, y), inside);
expect('no areas', geometry.insideAny([], 5, 5), false);

if (failures > 0)
    System.exit(1);
print('all passed');
