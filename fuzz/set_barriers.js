// Random and mutated SetBarriers requests against the extension's geometry
// rules, without a shell: whatever the checks accept must leave the pointer a
// way back from every pixel of the monitors to the middle of the layout
// (nothing shuts it in), under each way a compositor may read a line's place,
// and every line and watched area must lie within reach of an outer edge.
//   usage: gjs set_barriers.js GEOMETRY_JS SECONDS [SEED]
'use strict';

const {GLib} = imports.gi;
const System = imports.system;

const [, source] = GLib.file_get_contents(ARGV[0]);
const g = new Function(`${new TextDecoder().decode(source)}
    return {outerEdgeBands, checkLines, checkWatches, checkRecordCount, InvalidRequest,
        lineFields, watchFields, maxDepth, maxLines, maxWatches};`)();
const seconds = Number(ARGV[1] ?? 10);
let seed = Number(ARGV[2] ?? Date.now() % 2147483647) >>> 0;
const firstSeed = seed;

// mulberry32: the same run again from its seed.
function random() {
    seed = (seed + 0x6D2B79F5) >>> 0;
    let t = seed;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const between = (lo, hi) => lo + Math.floor(random() * (hi - lo + 1));
const pick = list => list[Math.floor(random() * list.length)];

const px = 1, py = 2, nx = 4, ny = 8;

// Small monitors, so that every pixel can be walked; each larger than two
// bands, so that the middle of the first is away from every edge.
function monitorsOfALayout() {
    const count = between(1, 3);
    const size = () => ({width: between(70, 110), height: between(70, 110)});
    const first = {x: 0, y: 0, ...size()};
    const monitors = [first];
    const shape = pick(['row', 'column', 'corner']);
    for (let i = 1; i < count; i++) {
        const last = monitors[monitors.length - 1];
        const m = size();
        if (shape === 'row' || (shape === 'corner' && i === 2))
            monitors.push({x: last.x + last.width, y: last.y + between(-m.height + 1, last.height - 1), ...m});
        else
            monitors.push({x: last.x + between(-m.width + 1, last.width - 1), y: last.y + last.height, ...m});
    }
    return monitors;
}

function someLine(bands, monitors) {
    if (random() < 0.1) {
        const right = Math.max(...monitors.map(m => m.x + m.width));
        const bottom = Math.max(...monitors.map(m => m.y + m.height));
        const x1 = between(-2, right + 2), y1 = between(-2, bottom + 2);
        return random() < 0.5
            ? [x1, y1, between(-2, right + 2), y1, between(0, 15)]
            : [x1, y1, x1, between(-2, bottom + 2), between(0, 15)];
    }
    const b = pick(bands);
    const jitter = () => between(-2, 2);
    const vertical = random() < 0.5 ? b.vertical : !b.vertical;
    const directions = random() < 0.05 ? pick([16, -1, 31]) : between(0, 15);
    if (vertical) {
        const x = between(b.x1, b.x2) + (random() < 0.2 ? jitter() : 0);
        const y1 = between(b.y1, b.y2), y2 = between(b.y1, b.y2) + (random() < 0.2 ? jitter() : 0);
        return [x, y1, x, y2, directions];
    }
    const y = between(b.y1, b.y2) + (random() < 0.2 ? jitter() : 0);
    const x1 = between(b.x1, b.x2), x2 = between(b.x1, b.x2) + (random() < 0.2 ? jitter() : 0);
    return [x1, y, x2, y, directions];
}

function someWatch(bands) {
    const b = pick(bands);
    const x = between(b.x1 - 1, b.x2), y = between(b.y1 - 1, b.y2);
    return [x, y, between(0, b.x2 - x + 2), between(0, b.y2 - y + 2)];
}

// A request taken before, changed a little: the way to the edge of what is taken.
function mutated(request, bands, monitors) {
    const lines = request.lines.map(l => [...l]);
    const watches = request.watches.map(w => [...w]);
    for (let n = between(1, 3); n > 0; n--) {
        const what = random();
        if (what < 0.5 && lines.length > 0) {
            const line = pick(lines);
            const at = between(0, 4);
            line[at] = at === 4 ? line[at] ^ (1 << between(0, 3)) : line[at] + between(-3, 3);
        } else if (what < 0.7) {
            lines.push(someLine(bands, monitors));
        } else if (what < 0.8 && lines.length > 0) {
            const line = [...pick(lines)];
            const shift = between(-2, 2);
            if (line[0] === line[2]) {
                line[0] += shift;
                line[2] += shift;
            } else {
                line[1] += shift;
                line[3] += shift;
            }
            lines.push(line);
        } else if (what < 0.9 && watches.length > 0) {
            const watch = pick(watches);
            watch[between(0, 3)] += between(-3, 3);
        } else {
            watches.push(someWatch(bands));
        }
    }
    return {lines, watches};
}

function accepted(check) {
    try {
        check();
        return true;
    } catch (e) {
        if (!(e instanceof g.InvalidRequest))
            throw e;
        return false;
    }
}

// On a monitor, as a pixel (half-open).
function onPixel(monitors, x, y) {
    for (let i = 0; i < monitors.length; i++) {
        const m = monitors[i];
        if (m.x <= x && x < m.x + m.width && m.y <= y && y < m.y + m.height)
            return true;
    }
    return false;
}

// Within reach of an outer edge: a pixel beyond every monitor lies at most a
// band's depth away along one axis, give or take the one pixel a band reaches
// past the end of its edge (a line where the edge meets a neighbour).
function nearAnOuterEdge(monitors, x, y) {
    for (const [dx, dy] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
        for (let k = 0; k <= g.maxDepth + 1; k++) {
            for (const [sx, sy] of [[-1, -1], [0, -1], [1, -1], [-1, 0], [0, 0], [1, 0], [-1, 1], [0, 1], [1, 1]]) {
                if (!onPixel(monitors, x + sx + k * dx, y + sy + k * dy))
                    return true;
            }
        }
    }
    return false;
}

function onAClosedMonitor(monitors, x, y) {
    return monitors.some(m => m.x <= x && x <= m.x + m.width && m.y <= y && y <= m.y + m.height);
}

// Every pixel reaches the middle of the first monitor, under one reading of
// where a line stands: a move in a positive direction from row (or column) v
// to v + 1 crosses the line at v + 1 - positive, one in a negative direction
// from v to v - 1 the line at v - negative. The first pixel that cannot, or null.
function shutIn(monitors, lines, positive, negative) {
    const left = Math.min(...monitors.map(m => m.x)) - 1, top = Math.min(...monitors.map(m => m.y)) - 1;
    const width = Math.max(...monitors.map(m => m.x + m.width)) - left + 1;
    const height = Math.max(...monitors.map(m => m.y + m.height)) - top + 1;
    const index = (x, y) => (y - top) * width + (x - left);
    const on = new Uint8Array(width * height);
    for (const m of monitors) {
        for (let y = m.y; y < m.y + m.height; y++)
            on.fill(1, index(m.x, y), index(m.x + m.width, y));
    }
    // Bit d of stop[pixel]: the move from the pixel in direction d is stopped.
    const right = 1, leftward = 2, down = 4, up = 8;
    const stop = new Uint8Array(width * height);
    const mark = (x, y, bit) => {
        if (x >= left && x < left + width && y >= top && y < top + height)
            stop[index(x, y)] |= bit;
    };
    for (const [x1, y1, x2, y2, directions] of lines) {
        if (y1 === y2) {
            for (let x = Math.min(x1, x2); x <= Math.max(x1, x2); x++) {
                if ((directions & py) === 0)
                    mark(x, y1 - 1 + positive, down);
                if ((directions & ny) === 0)
                    mark(x, y1 + negative, up);
            }
        } else {
            for (let y = Math.min(y1, y2); y <= Math.max(y1, y2); y++) {
                if ((directions & px) === 0)
                    mark(x1 - 1 + positive, y, right);
                if ((directions & nx) === 0)
                    mark(x1 + negative, y, leftward);
            }
        }
    }
    const first = monitors[0];
    const start = index(first.x + (first.width >> 1), first.y + (first.height >> 1));
    const reached = new Uint8Array(width * height);
    const queue = [start];
    reached[start] = 1;
    // Walked backwards: a pixel is marked when its move reaches a marked one.
    const moves = [[1, right], [-1, leftward], [width, down], [-width, up]];
    while (queue.length > 0) {
        const to = queue.pop();
        for (const [step, bit] of moves) {
            const from = to - step;
            if (on[from] && !reached[from] && (stop[from] & bit) === 0) {
                reached[from] = 1;
                queue.push(from);
            }
        }
    }
    for (let i = 0; i < on.length; i++) {
        if (on[i] && !reached[i])
            return [left + i % width, top + Math.floor(i / width)];
    }
    return null;
}

function fail(what, monitors, request) {
    printerr(`FAULT: ${what}`);
    printerr(`monitors ${JSON.stringify(monitors)}`);
    printerr(`request ${JSON.stringify(request)}`);
    printerr(`seed ${firstSeed}`);
    System.exit(1);
}

let requests = 0, taken = 0;
const deadline = GLib.get_monotonic_time() + seconds * 1e6;
while (GLib.get_monotonic_time() < deadline) {
    const monitors = monitorsOfALayout();
    const bands = g.outerEdgeBands(monitors);
    // Requests taken on this layout, to be changed a little.
    const pool = [];
    for (let round = 0; round < 200; round++) {
        requests++;
        // The counts are checked before anything is read.
        const length = pick([between(0, 400), between(0, 12) * g.lineFields]);
        const fields = pick([g.lineFields, g.watchFields]);
        const most = fields === g.lineFields ? g.maxLines : g.maxWatches;
        if (accepted(() => g.checkRecordCount(length, fields, most, 'records')) &&
            (length > fields * most || length % fields !== 0))
            fail(`a count of ${length} integers taken for records of ${fields}`, monitors, {});

        const request = pool.length > 0 && random() < 0.6
            ? mutated(pick(pool), bands, monitors)
            : {lines: Array.from({length: between(1, 6)}, () => someLine(bands, monitors)),
                watches: Array.from({length: between(0, 2)}, () => someWatch(bands))};
        if (!accepted(() => g.checkLines(Int32Array.from(request.lines.flat()), bands, monitors)) ||
            !accepted(() => g.checkWatches(request.watches, bands)))
            continue;
        taken++;
        if (pool.length < 50)
            pool.push(request);
        else
            pool[between(0, pool.length - 1)] = request;
        for (const [x1, y1, x2, y2] of request.lines) {
            if (!onAClosedMonitor(monitors, x1, y1) || !onAClosedMonitor(monitors, x2, y2))
                fail(`line ${x1},${y1} ${x2},${y2} taken off the monitors`, monitors, request);
            for (const [x, y] of [[x1, y1], [x2, y2], [(x1 + x2) >> 1, (y1 + y2) >> 1]]) {
                if (!nearAnOuterEdge(monitors, x, y))
                    fail(`line ${x1},${y1} ${x2},${y2} taken away from every outer edge`, monitors, request);
            }
        }
        for (const [x, y, width, height] of request.watches) {
            for (const [cx, cy] of [[x, y], [x + width, y], [x, y + height], [x + width, y + height]]) {
                if (!nearAnOuterEdge(monitors, cx, cy))
                    fail(`watched area ${x},${y} ${width}x${height} taken away from every outer edge`, monitors, request);
            }
        }
        for (const [positive, negative] of [[0, 0], [1, 1], [1, 0], [0, 1]]) {
            const pixel = shutIn(monitors, request.lines, positive, negative);
            if (pixel)
                fail(`the pointer is shut in at ${pixel} (a line read ${positive}, ${negative} pixels off)`, monitors, request);
        }
    }
}
print(`requests ${requests} taken ${taken} seed ${firstSeed}`);
