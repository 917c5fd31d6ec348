// The replay of a race's page: moves the ghost along the recorded path, with play, pause and
// the time slider. The path comes from the page's JSON (the figure's data-path).
"use strict";

(function () {
  const figure = document.getElementById("replay");
  if (!figure) return;
  const ghost = document.getElementById("ghost");
  const slider = document.getElementById("time");
  const clock = document.getElementById("clock");
  const play = document.getElementById("play");
  let path = null;
  let playing = false;
  let startedAt = 0;   // performance.now() when the replay would have been at 0 s
  let shownAt = 0;     // the race time shown

  // The position at race time t, between the two samples around it.
  function positionAt(t) {
    const times = path.t;
    let low = 0, high = times.length - 1;
    if (t <= times[0]) return [path.x[0], path.y[0]];
    if (t >= times[high]) return [path.x[high], path.y[high]];
    while (high - low > 1) {
      const mid = (low + high) >> 1;
      if (times[mid] <= t) low = mid; else high = mid;
    }
    const f = (t - times[low]) / (times[high] - times[low]);
    return [path.x[low] + f * (path.x[high] - path.x[low]), path.y[low] + f * (path.y[high] - path.y[low])];
  }

  function show(t) {
    shownAt = t;
    const [x, y] = positionAt(t);
    ghost.setAttribute("cx", x.toFixed(1));
    ghost.setAttribute("cy", y.toFixed(1));
    slider.value = t.toFixed(2);
    clock.textContent = t.toFixed(2) + " s";
  }

  function end() { return path.t[path.t.length - 1]; }

  function frame(now) {
    if (!playing) return;
    const t = (now - startedAt) / 1000;
    if (t >= end()) {
      show(end());
      setPlaying(false);
      return;
    }
    show(t);
    requestAnimationFrame(frame);
  }

  function setPlaying(on) {
    playing = on;
    play.textContent = on ? "Pause" : "Play";
    figure.dataset.playing = on ? "yes" : "no";
    if (on) {
      if (shownAt >= end()) shownAt = 0;
      startedAt = performance.now() - shownAt * 1000;
      requestAnimationFrame(frame);
    }
  }

  play.addEventListener("click", function () { if (path) setPlaying(!playing); });
  slider.addEventListener("input", function () {
    if (!path) return;
    show(parseFloat(slider.value));
    if (playing) startedAt = performance.now() - shownAt * 1000;
  });

  play.disabled = true;
  fetch(figure.dataset.path, { credentials: "same-origin" })
    .then(function (reply) { if (!reply.ok) throw new Error(reply.status); return reply.json(); })
    .then(function (loaded) {
      if (!loaded.t || loaded.t.length === 0) return;
      path = loaded;
      play.disabled = false;
      figure.dataset.ready = "yes";
      show(0);
    })
    .catch(function () { clock.textContent = "Replay unavailable"; });
})();
