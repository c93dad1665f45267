// The web dialog's script: draws the dialog the server describes and sends every click, key
// and paste to the server as an action; the server answers with the dialog as it then stands,
// and only the controls that changed are drawn again. Nothing typed is kept here: an edit
// field shows what the server says it holds (passwords as one "*" per character).
'use strict';

const token = document.body.dataset.token;
const drawn = new Map();  // page id of a control -> { json, element }
let state = null;
let queue = Promise.resolve();

// Sends one action; actions go one after the other, in the order the user made them.
function send(action) {
  queue = queue.then(async () => {
    const response = await fetch('/api/action?token=' + encodeURIComponent(token), {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(action),
    });
    const answer = await response.json();
    if (!response.ok) {
      showRefusal(answer.error || ('error ' + response.status));
      return;
    }
    apply(answer);
  }).catch((error) => showRefusal(String(error)));
  return queue;
}

function showRefusal(text) {
  document.getElementById('refusal').textContent = text || '';
}

function element(tag, attributes, text) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes || {})) {
    if (value !== undefined && value !== null && value !== false) node.setAttribute(name, value);
  }
  if (text !== undefined) node.textContent = text;
  return node;
}

function place(node, bounds) {
  node.style.top = bounds[0] + 'px';
  node.style.left = bounds[1] + 'px';
  node.style.height = (bounds[2] - bounds[0]) + 'px';
  node.style.width = (bounds[3] - bounds[1]) + 'px';
}

const namedKeys = new Set(['Backspace', 'Delete', 'ArrowLeft', 'ArrowRight', 'ArrowUp',
                           'ArrowDown', 'Home', 'End', 'Tab', 'Enter', 'Escape']);

// Keys and pastes in a field go to the server; the field never takes input by itself.
function wireField(input, name) {
  input.addEventListener('focus', () => {
    if (state && state.focus !== name) send({ action: 'focus', field: name });
  });
  input.addEventListener('keydown', (event) => {
    if (event.isComposing) return;
    if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'v') return;  // paste
    if (event.ctrlKey || event.metaKey || event.altKey) {
      event.preventDefault();
      return;
    }
    event.preventDefault();
    if (namedKeys.has(event.key)) {
      send({ action: 'key', field: name, key: event.key, shift: event.shiftKey });
    } else if ([...event.key].length === 1) {
      send({ action: 'key', field: name, key: event.key });
    }
  });
  input.addEventListener('paste', (event) => {
    event.preventDefault();
    send({ action: 'paste', field: name, text: event.clipboardData.getData('text/plain') });
  });
  // Whatever reaches the field another way (drop, input method) is put back as it was.
  input.addEventListener('input', () => {
    input.value = input.dataset.shown || '';
  });
}

function makeControl(json) {
  const box = element('div', { class: 'control ' + json.kind, 'data-id': json.id });
  switch (json.kind) {
    case 'group':
      box.append(element('span', { class: 'caption' }, json.title));
      break;
    case 'label':
      box.textContent = json.title;
      break;
    case 'popup': {
      const select = element('select', { 'data-keyword': json.keyword });
      for (const item of json.items) {
        select.append(element('option', { value: item.value, disabled: !item.enabled }, item.text));
      }
      select.addEventListener('change', () => {
        send({ action: 'choose', keyword: json.keyword, choice: select.value });
      });
      // A pop-up without a label of its own shows its title beside it.
      if (json.title) box.append(element('span', { class: 'title' }, json.title));
      box.append(select);
      break;
    }
    case 'checkbox': {
      const label = element('label');
      const input = element('input', { type: 'checkbox', 'data-keyword': json.keyword,
                                       value: json.on });
      input.addEventListener('click', () => {
        send({ action: 'choose', keyword: input.dataset.keyword,
               choice: input.checked ? input.dataset.on : input.dataset.off });
      });
      input.dataset.on = json.on;
      input.dataset.off = json.off;
      label.append(input, document.createTextNode(' ' + json.title));
      box.append(label);
      break;
    }
    case 'radio':
      json.items.forEach((item, index) => {
        const label = element('label');
        const input = element('input', { type: 'radio', name: json.id, value: String(index + 1) });
        input.addEventListener('change', () => {
          send({ action: 'radio', control: json.id, item: index + 1 });
        });
        label.append(input, document.createTextNode(' ' + item.text));
        box.append(label);
      });
      break;
    case 'field': {
      const input = element('input', { type: json.password ? 'password' : 'text',
                                       'data-field': json.field, autocomplete: 'off',
                                       spellcheck: 'false' });
      wireField(input, json.field);
      box.append(input);
      break;
    }
    default:
      break;
  }
  return box;
}

// Brings a drawn control in line with its description.
function updateControl(box, json) {
  place(box, json.bounds);
  box.classList.toggle('disabled', !json.enabled);
  switch (json.kind) {
    case 'group':
      box.querySelector('.caption').textContent = json.title;
      break;
    case 'label':
      box.textContent = json.title;
      break;
    case 'popup': {
      const select = box.querySelector('select');
      select.disabled = !json.enabled;
      json.items.forEach((item, index) => {
        const option = select.options[index];
        if (option) option.disabled = !item.enabled;
      });
      select.selectedIndex = json.value - 1;  // value 0: no item chosen
      break;
    }
    case 'checkbox': {
      const input = box.querySelector('input');
      input.disabled = !json.enabled;
      input.checked = json.value !== 0;
      break;
    }
    case 'radio':
      box.querySelectorAll('input').forEach((input, index) => {
        input.disabled = !json.enabled || !json.items[index].enabled;
        input.checked = json.value === index + 1;
      });
      break;
    case 'field': {
      const input = box.querySelector('input');
      input.disabled = !json.enabled;
      input.dataset.shown = json.title;
      input.value = json.title;
      break;
    }
    default:
      break;
  }
}

function drawTabs() {
  const tabs = document.getElementById('tabs');
  if (tabs.children.length === state.panes.length) {
    state.panes.forEach((pane, index) => {
      tabs.children[index].setAttribute('aria-selected', String(pane.shown));
    });
    return;
  }
  tabs.replaceChildren();
  state.panes.forEach((pane, index) => {
    const tab = element('button', { type: 'button', role: 'tab', 'data-pane': pane.title,
                                    'aria-selected': String(pane.shown) }, pane.title);
    tab.addEventListener('click', () => send({ action: 'show', pane: index }));
    tabs.append(tab);
  });
}

function drawPanes() {
  const container = document.getElementById('panes');
  state.panes.forEach((pane, index) => {
    let view = container.children[index];
    if (!view) {
      view = element('div', { class: 'pane', 'data-pane-view': pane.title });
      view.style.height = pane.size[0] + 'px';
      view.style.width = pane.size[1] + 'px';
      container.append(view);
    }
    view.hidden = !pane.shown;
    const seen = new Set();
    for (const control of pane.controls) {
      const key = control.id || (pane.title + ':' + JSON.stringify(control.bounds));
      seen.add(key);
      const text = JSON.stringify(control);
      const known = drawn.get(key);
      if (known && known.json === text) continue;  // unchanged: not drawn again
      let box = known && known.element;
      if (!box || box.parentNode !== view) {
        box = makeControl(control);
        view.append(box);
      }
      updateControl(box, control);
      drawn.set(key, { json: text, element: box });
    }
    for (const [key, known] of drawn) {
      if (known.element.parentNode === view && !seen.has(key)) {
        known.element.remove();
        drawn.delete(key);
      }
    }
  });
}

function drawSummaries() {
  const aside = document.getElementById('summaries');
  const text = JSON.stringify(state.panes.map((pane) => pane.summary));
  if (aside.dataset.drawn === text) return;
  aside.dataset.drawn = text;
  aside.replaceChildren();
  for (const pane of state.panes) {
    aside.append(element('h3', {}, pane.title));
    const list = element('dl');
    for (const line of pane.summary) list.append(element('dt', {}, line.title),
                                                 element('dd', {}, line.value));
    aside.append(list);
  }
}

function drawFocus() {
  if (!state.focus) return;
  const input = document.querySelector('input[data-field="' + CSS.escape(state.focus) + '"]');
  if (!input) return;
  if (document.activeElement !== input) input.focus();
  if (state.selection) input.setSelectionRange(state.selection[0], state.selection[1]);
}

function drawAlerts(alerts) {
  if (!alerts || alerts.length === 0) return;
  const box = document.getElementById('alerts');
  for (const text of alerts) {
    const message = element('div', { class: 'message', role: 'alert' }, text);
    const ok = element('button', { type: 'button' }, 'OK');
    ok.addEventListener('click', () => {
      message.remove();
      if (box.children.length === 0) box.hidden = true;
    });
    message.append(ok);
    box.append(message);
  }
  box.hidden = false;
}

function apply(answer) {
  state = answer;
  drawTabs();
  drawPanes();
  drawSummaries();
  drawFocus();
  drawAlerts(answer.alerts);
  showRefusal(answer.refusal);
  if (answer.done) {
    const outcome = document.getElementById('outcome');
    outcome.replaceChildren(element('div', { class: 'message', 'data-ok': String(answer.outcome.ok) },
                                    answer.outcome.text));
    outcome.hidden = false;
    document.getElementById('print').disabled = true;
    document.getElementById('cancel').disabled = true;
  }
}

document.getElementById('print').addEventListener('click', () => send({ action: 'print' }));
document.getElementById('cancel').addEventListener('click', () => send({ action: 'cancel' }));
fetch('/api/state?token=' + encodeURIComponent(token))
  .then((response) => response.json())
  .then(apply)
  .catch((error) => showRefusal(String(error)));
