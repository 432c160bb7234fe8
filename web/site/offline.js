// The page offline and as an installed app: registers the service worker
// (sw.js), which keeps the page's files of this build. A newer build found
// while the page still shows its start screen takes over at once, and the
// page loads itself again from it; once a session has started, the new
// build waits for the next visit.
"use strict";

(function () {
  // Served over plain http at another machine's address, the page is no
  // secure context: no worker, no install. The start screen tells the
  // teacher so, and what to do.
  if (!window.isSecureContext && location.protocol === "http:") document.getElementById("insecure").hidden = false;
  if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
  const sw = navigator.serviceWorker;
  const hadController = sw.controller !== null;
  const onStartScreen = () => !document.getElementById("start").hidden;

  // Only once this build's program has loaded: nothing of this page is
  // fetched after that.
  function offerTakeOver(worker) {
    if (!worker || !hadController || !onStartScreen()) return;
    if (window.zelplay && window.zelplay.ready) worker.postMessage("take over");
    else window.addEventListener("zelplay-ready", () => offerTakeOver(worker), { once: true });
  }

  sw.addEventListener("controllerchange", () => {
    if (hadController && onStartScreen()) location.reload();
  });

  // Registered once the first picture is drawn, or 3 s after the page's
  // load: the worker's first filling of its copy (every file fetched
  // again) then does not delay the start.
  let registered = false;
  function register() {
    if (registered) return;
    registered = true;
    sw.register("sw.js", { updateViaCache: "none" })
      .then((reg) => {
        offerTakeOver(reg.waiting);
        reg.addEventListener("updatefound", () => {
          const worker = reg.installing;
          worker.addEventListener("statechange", () => {
            if (worker.state === "installed") offerTakeOver(worker);
          });
        });
      })
      .catch((e) => console.warn("zelplay: no offline copy: " + e));
  }
  window.addEventListener("zelplay-picture", register, { once: true });
  window.addEventListener("load", () => setTimeout(register, 3000));
})();
