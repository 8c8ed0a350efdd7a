// Keeps the page for use without the network: registers the service worker (sw.js) where the
// browser allows one (HTTPS and localhost), and shows "A new version is ready: reload" when a new
// build has been fetched whole and waits to be taken.
export function keepOffline(updateLine) {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return Promise.resolve(null);
  const offerUpdate = (registration) => {
    if (!registration.waiting || !navigator.serviceWorker.controller) return;
    updateLine.hidden = false;
    updateLine.querySelector('button').onclick = () => registration.waiting?.postMessage('take-new-version');
  };
  let reloading = false;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (reloading || updateLine.hidden) return;  // the first service worker taking this page
    reloading = true;
    location.reload();
  });
  return navigator.serviceWorker.register('sw.js').then((registration) => {
    offerUpdate(registration);
    registration.addEventListener('updatefound', () => {
      const installing = registration.installing;
      installing?.addEventListener('statechange', () => {
        if (installing.state === 'installed') offerUpdate(registration);
      });
    });
    return registration;
  }).catch((e) => {
    console.warn(`QUIZ DRILL will not start without the network: ${e?.message ?? e}`);
    return null;
  });
}
