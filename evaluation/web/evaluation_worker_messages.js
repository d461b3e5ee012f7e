// The search worker's messages: {id, record: ArrayBuffer of a day file} in, the day's judgement
// against its best plan out. A request with `progress: true` gets besides, before its reply and
// a few times a second, {id, progress: share of the search done, 0..1}; other requests get
// the reply alone, as every page expects. Loaded as a page's script instead, the same code
// gives the page the evaluation's calls (Module.judgeRecord, Module.PageClass) and answers no
// messages.
(function () {
  if (typeof WorkerGlobalScope === 'undefined' || !(self instanceof WorkerGlobalScope)) return;
  const waiting = [];
  let ready = false;

  function answer(data) {
    const id = data && data.id;
    let reply;
    try {
      if (!data || !(data.record instanceof ArrayBuffer || ArrayBuffer.isView(data.record))) {
        reply = { ok: false, message: 'keine Tagesdatei übergeben' };
      } else {
        const record = data.record instanceof ArrayBuffer ? new Uint8Array(data.record)
          : new Uint8Array(data.record.buffer, data.record.byteOffset, data.record.byteLength);
        const progress = data.progress === true
          ? (share) => self.postMessage({ id, progress: share }) : undefined;
        reply = Module.judgeRecord(record, progress);
      }
    } catch (error) {
      reply = { ok: false, message: 'Auswertung fehlgeschlagen: ' + String(error) };
    }
    reply.id = id;
    if (reply.ok) {
      // The best plan's bytes as their own buffer, handed over without a copy.
      reply.bestRecord = reply.bestRecord.buffer;
      self.postMessage(reply, [reply.bestRecord]);
    } else {
      self.postMessage(reply);
    }
  }

  self.onmessage = function (event) {
    if (ready) {
      answer(event.data);
    } else {
      waiting.push(event.data);
    }
  };
  const initialised = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    if (initialised) initialised();
    ready = true;
    while (waiting.length > 0) answer(waiting.shift());
  };
})();
