// The page link's functions as the program imports them (page_link.h). Each hands the call to
// Module.qdPage, which the page's glue (web/worker.js or web/main.js) sets before main runs.
mergeInto(LibraryManager.library, {
  qd_page_present: function (rgba, cursorVisible, row, col, cursorRgb) {
    Module.qdPage.present(HEAPU8.subarray(rgba, rgba + 640 * 350 * 4), cursorVisible, row, col,
                          cursorRgb);
  },
#if ASYNCIFY
  qd_page_wait: function (timeoutMs) {
    return Asyncify.handleSleep(function (wakeUp) { Module.qdPage.sleep(timeoutMs, wakeUp); });
  },
#else
  qd_page_wait: function (timeoutMs) { Module.qdPage.wait(timeoutMs); },
#endif
  qd_page_next_event: function (event) {
    var e = Module.qdPage.nextEvent();
    if (!e) return 0;
    HEAP32[event >> 2] = e[0];
    HEAP32[(event >> 2) + 1] = e[1];
    HEAP32[(event >> 2) + 2] = e[2];
    return 1;
  },
  qd_page_tone: function (frequencyHz, seconds) { Module.qdPage.tone(frequencyHz, seconds); },
  qd_page_idle: function (emptyPolls, keysHanded) {
    return Module.qdPage.idle(emptyPolls, keysHanded) ? 1 : 0;
  },
  qd_page_ended: function () { if (Module.qdPage.ended) Module.qdPage.ended(); },
  qd_page_take_storage_fault: function () { return Module.qdPage.takeStorageFault(); },
});
