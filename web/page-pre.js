// The game page's start-up, run inside the game's script before main():
// the command line from the page's query string, and the data folder kept in
// the browser's storage.

// "?autoplay=bot&seed=3&validate" becomes "--autoplay bot --seed 3 --validate":
// the same options as the desktop command line, checked by the same parser.
Module.arguments = Module.arguments || (function () {
  var args = [];
  if (typeof location === "undefined") return args;
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (!/^[a-z][a-z-]*$/.test(key)) return;
    args.push("--" + key);
    if (value !== "") args.push(value);
  });
  return args;
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // Preferences go to $XDG_DATA_HOME/tethrix, as on the desktop; here that
  // folder is the browser's storage (IndexedDB), loaded before the game starts.
  var folder = "/persistent";
  ENV.XDG_DATA_HOME = folder;
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency("tethrix-storage");
  FS.syncfs(true, function (error) {
    if (error) console.error("preferences: the browser's storage could not be read: " + error);
    removeRunDependency("tethrix-storage");
  });
});
