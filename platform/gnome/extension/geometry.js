// What the extension accepts, in plain geometry: the bands along the layout's
// outer edges where a dock's trigger zone can be, and the lines, watched areas
// and pointer moves allowed there. Nothing here touches the shell, so that gjs
// can test it alone.

// How far from an outer monitor edge a line or watched area may reach, and how
// many of them the holder may have.
const maxDepth = 32;
const maxLines = 64;
const maxWatches = 16;
// How far one pointer move may take the pointer.
const maxMove = 2 * maxDepth;
// The integers of one line (x1, y1, x2, y2, directions) and of one watched
// area (x, y, width, height) in a request's flat arrays.
const lineFields = 5;
const watchFields = 4;

// Meta.BarrierDirection: the directions a barrier lets the pointer through.
const positiveX = 1;
const positiveY = 2;
const negativeX = 4;
const negativeY = 8;
const allDirections = positiveX | positiveY | negativeX | negativeY;

class InvalidRequest extends Error {
    constructor(name, message) {
        super(message);
        this.dbusName = name;
    }
}

function invalidArgs(message) {
    return new InvalidRequest('org.freedesktop.DBus.Error.InvalidArgs', message);
}

function limitsExceeded(message) {
    return new InvalidRequest('org.freedesktop.DBus.Error.LimitsExceeded', message);
}

function accessDenied(message) {
    return new InvalidRequest('org.freedesktop.DBus.Error.AccessDenied', message);
}

// The parts of each monitor's sides that no other monitor continues: the only
// places where a dock's trigger zone can be. Each band is a closed rectangle
// with the direction that leads away from its outer edge.
function outerEdgeBands(monitors) {
    const bands = [];
    for (const m of monitors) {
        const right = m.x + m.width;
        const bottom = m.y + m.height;
        const sides = [
            {vertical: false, at: m.y, beyond: m.y - 1, from: m.x, to: right, depth: 1, away: positiveY},
            {vertical: false, at: bottom, beyond: bottom, from: m.x, to: right, depth: -1, away: negativeY},
            {vertical: true, at: m.x, beyond: m.x - 1, from: m.y, to: bottom, depth: 1, away: positiveX},
            {vertical: true, at: right, beyond: right, from: m.y, to: bottom, depth: -1, away: negativeX},
        ];
        for (const side of sides) {
            let runs = [[side.from, side.to]];
            for (const n of monitors) {
                if (n === m)
                    continue;
                const crossesBeyond = side.vertical
                    ? n.x <= side.beyond && side.beyond < n.x + n.width
                    : n.y <= side.beyond && side.beyond < n.y + n.height;
                if (!crossesBeyond)
                    continue;
                const [nFrom, nTo] = side.vertical ? [n.y, n.y + n.height] : [n.x, n.x + n.width];
                runs = runs.flatMap(([a, b]) =>
                    [[a, Math.min(b, nFrom)], [Math.max(a, nTo), b]].filter(([p, q]) => q > p));
            }
            const inner = side.at + side.depth * maxDepth;
            const [lo, hi] = [Math.min(side.at, inner), Math.max(side.at, inner)];
            // One pixel before the run too: the compositor stops the pointer
            // on a line, so a zone's side that meets a neighbour stands there.
            for (const [a, b] of runs.map(([p, q]) => [p - 1, q])) {
                bands.push(side.vertical
                    ? {vertical: true, away: side.away, x1: lo, x2: hi, y1: a, y2: b}
                    : {vertical: false, away: side.away, x1: a, x2: b, y1: lo, y2: hi});
            }
        }
    }
    return mergeBands(bands);
}

// Bands of neighbouring monitors along one straight edge make one band, so
// that a line may run along the whole edge.
function mergeBands(bands) {
    const across = b => b.vertical ? [b.x1, b.x2, b.y1] : [b.y1, b.y2, b.x1];
    const order = (a, b) => {
        if (a.vertical !== b.vertical)
            return a.vertical ? 1 : -1;
        const [p, q] = [across(a), across(b)];
        return p[0] - q[0] || p[1] - q[1] || a.away - b.away || p[2] - q[2];
    };
    const merged = [];
    for (const band of [...bands].sort(order)) {
        const last = merged[merged.length - 1];
        const sameEdge = last && last.vertical === band.vertical && last.away === band.away &&
            across(last)[0] === across(band)[0] && across(last)[1] === across(band)[1];
        if (sameEdge && !band.vertical && band.x1 <= last.x2)
            last.x2 = Math.max(last.x2, band.x2);
        else if (sameEdge && band.vertical && band.y1 <= last.y2)
            last.y2 = Math.max(last.y2, band.y2);
        else
            merged.push({...band});
    }
    return merged;
}

function bandsHolding(bands, x1, y1, x2, y2) {
    return bands.filter(b =>
        b.x1 <= Math.min(x1, x2) && Math.max(x1, x2) <= b.x2 &&
        b.y1 <= Math.min(y1, y2) && Math.max(y1, y2) <= b.y2);
}

function insideBand(bands, x1, y1, x2, y2) {
    return bandsHolding(bands, x1, y1, x2, y2).length > 0;
}

// On a monitor or on its edge: a line at a monitor's far side stands there.
function onAMonitor(monitors, x, y) {
    for (let i = 0; i < monitors.length; i++) {
        const m = monitors[i];
        if (m.x <= x && x <= m.x + m.width && m.y <= y && y <= m.y + m.height)
            return true;
    }
    return false;
}

function lineName(line, at) {
    return `line ${line[at]},${line[at + 1]} ${line[at + 2]},${line[at + 3]}`;
}

// Why a line may not stand, or null. A line along a band's outer edge lets
// the pointer away from that edge, and one across a band is no longer than the
// band is deep and lets it through one way at least: together they can keep
// the pointer off an edge, but never shut it in on its monitor (seamRefusal
// keeps the ways between monitors). The line is the five integers from at
// on; every line of every request passes here, so nothing is made for a line
// that is taken.
function lineRefusal(line, bands, monitors, at = 0) {
    const x1 = line[at], y1 = line[at + 1], x2 = line[at + 2], y2 = line[at + 3];
    const directions = line[at + 4];
    if (x1 !== x2 && y1 !== y2)
        return `${lineName(line, at)} is neither horizontal nor vertical`;
    if (x1 === x2 && y1 === y2)
        return `${lineName(line, at)} is a point`;
    if ((directions & ~allDirections) !== 0)
        return `directions ${directions} are not barrier directions`;
    if (!onAMonitor(monitors, x1, y1) || !onAMonitor(monitors, x2, y2))
        return `${lineName(line, at)} leaves the monitors`;
    const vertical = x1 === x2;
    const left = Math.min(x1, x2), right = Math.max(x1, x2);
    const top = Math.min(y1, y2), bottom = Math.max(y1, y2);
    let held = false;
    let along = false;
    for (let i = 0; i < bands.length; i++) {
        const b = bands[i];
        if (b.x1 > left || right > b.x2 || b.y1 > top || bottom > b.y2)
            continue;
        held = true;
        if (b.vertical === vertical) {
            along = true;
            if ((directions & b.away) === 0)
                return `${lineName(line, at)} does not let the pointer away from the edge`;
        }
    }
    if (!held)
        return `${lineName(line, at)} is not along an outer monitor edge`;
    if (!along) {
        const crossing = vertical ? positiveX | negativeX : positiveY | negativeY;
        if (right - left + bottom - top > maxDepth)
            return `${lineName(line, at)} reaches across the band`;
        if ((directions & crossing) === 0)
            return `${lineName(line, at)} lets the pointer through neither way`;
    }
    return null;
}

// Whether a flat array of this many integers holds at most max records of
// fields integers each: asked before the array is read.
function checkRecordCount(length, fields, max, what) {
    if (length > fields * max)
        throw limitsExceeded(`at most ${max} ${what}`);
    if (length % fields !== 0)
        throw invalidArgs(`${length} integers are no whole number of ${what} of ${fields}`);
}

// The records of a flat array of integers, each a view of fields of them.
function records(integers, fields) {
    const result = [];
    for (let i = 0; i + fields <= integers.length; i += fields)
        result.push(integers.subarray(i, i + fields));
    return result;
}

// Where two monitors meet along more than a point: the pixels [lo, hi) along
// the seam at which the pointer crosses from monitor from to monitor to, in
// the direction through. Each seam is there once each way.
function seams(monitors) {
    const result = [];
    for (let i = 0; i < monitors.length; i++) {
        for (let j = 0; j < monitors.length; j++) {
            const m = monitors[i], n = monitors[j];
            if (m.y + m.height === n.y) {
                const lo = Math.max(m.x, n.x), hi = Math.min(m.x + m.width, n.x + n.width);
                if (hi > lo) {
                    result.push({from: i, to: j, vertical: false, at: n.y, lo, hi, through: positiveY});
                    result.push({from: j, to: i, vertical: false, at: n.y, lo, hi, through: negativeY});
                }
            }
            if (m.x + m.width === n.x) {
                const lo = Math.max(m.y, n.y), hi = Math.min(m.y + m.height, n.y + n.height);
                if (hi > lo) {
                    result.push({from: i, to: j, vertical: true, at: n.x, lo, hi, through: positiveX});
                    result.push({from: j, to: i, vertical: true, at: n.x, lo, hi, through: negativeX});
                }
            }
        }
    }
    return result;
}

// Whether a pixel of the seam stays open its way. A line on the seam or one
// pixel before it closes the pixels it covers, whichever of the two the
// compositor takes for the crossing.
function seamOpen(seam, integers) {
    const closed = [];
    for (let at = 0; at + lineFields <= integers.length; at += lineFields) {
        const x1 = integers[at], y1 = integers[at + 1], x2 = integers[at + 2], y2 = integers[at + 3];
        const vertical = x1 === x2;
        const place = vertical ? x1 : y1;
        if (vertical !== seam.vertical || (integers[at + 4] & seam.through) !== 0 ||
            (place !== seam.at && place !== seam.at - 1))
            continue;
        closed.push(vertical ? [Math.min(y1, y2), Math.max(y1, y2)] : [Math.min(x1, x2), Math.max(x1, x2)]);
    }
    closed.sort((a, b) => a[0] - b[0]);
    let open = seam.lo;
    for (const [a, b] of closed) {
        if (a > open)
            break;
        open = Math.max(open, b + 1);
    }
    return open < seam.hi;
}

function overlap(m, n) {
    return m.x < n.x + n.width && n.x < m.x + m.width && m.y < n.y + n.height && n.y < m.y + m.height;
}

// The monitors the pointer can reach from monitor start, crossing the seams
// that open(seam) says are open.
function reachable(monitors, allSeams, start, open) {
    const reached = new Array(monitors.length).fill(false);
    const queue = [start];
    reached[start] = true;
    while (queue.length > 0) {
        const i = queue.pop();
        for (let j = 0; j < monitors.length; j++) {
            if (!reached[j] && overlap(monitors[i], monitors[j])) {
                reached[j] = true;
                queue.push(j);
            }
        }
        for (const seam of allSeams) {
            if (seam.from === i && !reached[seam.to] && open(seam)) {
                reached[seam.to] = true;
                queue.push(seam.to);
            }
        }
    }
    return reached;
}

// Why the lines together may not stand, or null. Each line alone keeps the
// pointer free on its monitor, but lines on a seam can close it: then a
// monitor the pointer could reach before is out of its reach.
function seamRefusal(integers, monitors) {
    const allSeams = seams(monitors);
    const closedSeams = allSeams.filter(seam => !seamOpen(seam, integers));
    if (closedSeams.length === 0)
        return null;
    for (let start = 0; start < monitors.length; start++) {
        const before = reachable(monitors, allSeams, start, () => true);
        const after = reachable(monitors, allSeams, start, seam => !closedSeams.includes(seam));
        const lost = before.findIndex((was, i) => was && !after[i]);
        if (lost >= 0) {
            const a = monitors[start], b = monitors[lost];
            return `the lines close every way from the monitor at ${a.x},${a.y} to the one at ${b.x},${b.y}`;
        }
    }
    return null;
}

// The lines of a request, five integers each.
function checkLines(integers, bands, monitors) {
    for (let at = 0; at + lineFields <= integers.length; at += lineFields) {
        const refusal = lineRefusal(integers, bands, monitors, at);
        if (refusal)
            throw invalidArgs(refusal);
    }
    const refusal = seamRefusal(integers, monitors);
    if (refusal)
        throw invalidArgs(refusal);
}

function checkWatches(watches, bands) {
    for (const [x, y, width, height] of watches) {
        if (width <= 0 || height <= 0)
            throw invalidArgs(`watched area ${x},${y} ${width}x${height} is empty`);
        if (!insideBand(bands, x, y, x + width, y + height))
            throw invalidArgs(`watched area ${x},${y} ${width}x${height} is not along an outer monitor edge`);
    }
}

// Whether (x, y) lies in the area [x, y, width, height], edges half open.
// Asked at every pointer motion while areas are watched, so it unpacks
// nothing.
function contains(area, x, y) {
    return area[0] <= x && x < area[0] + area[2] && area[1] <= y && y < area[1] + area[3];
}

// Whether (x, y) lies in one of the areas, without a closure.
function insideAny(areas, x, y) {
    for (let i = 0; i < areas.length; i++) {
        if (contains(areas[i], x, y))
            return true;
    }
    return false;
}

// The strip just outside a watched area's inner edge, as deep as the area:
// where a nudge out of it lands.
function innerStrip([x, y, width, height], band) {
    switch (band.away) {
    case positiveY:
        return [x, y + height, width, height];
    case negativeY:
        return [x, y - height, width, height];
    case positiveX:
        return [x + width, y, width, height];
    default:
        return [x - width, y, width, height];
    }
}

// Whether a pointer at (px, py) in the watched area may be moved to (x, y).
function moveAllowed(watch, bands, px, py, x, y) {
    if (!Number.isFinite(x) || !Number.isFinite(y) || Math.hypot(x - px, y - py) > maxMove)
        return false;
    if (contains(watch, x, y))
        return true;
    const [wx, wy, width, height] = watch;
    return bandsHolding(bands, wx, wy, wx + width, wy + height)
        .some(band => contains(innerStrip(watch, band), x, y));
}
