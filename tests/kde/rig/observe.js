// Logs where the pointer is and which panels show, for the end-to-end rows:
// "quillmere-rig cursor X Y MS" after each move (MS: the clock in ms), "quillmere-rig panel NAME
// shown|hidden X Y W H" as a panel comes up or goes away.
function geometryText(w) {
    var g = w.frameGeometry;
    return Math.round(g.x) + " " + Math.round(g.y) + " " + Math.round(g.width) + " " + Math.round(g.height);
}
function report(w) {
    console.warn("quillmere-rig panel " + w.internalId + " " + (w.hidden ? "hidden" : "shown") + " " + geometryText(w));
}
function watch(w) {
    if (!w.dock) {
        return;
    }
    report(w);
    w.hiddenChanged.connect(function () { report(w); });
    w.frameGeometryChanged.connect(function () { report(w); });
}
workspace.windowList().forEach(watch);
workspace.windowAdded.connect(watch);
workspace.cursorPosChanged.connect(function () {
    var p = workspace.cursorPos;
    console.warn("quillmere-rig cursor " + p.x + " " + p.y + " " + Date.now());
});
console.warn("quillmere-rig ready");
