// The web dialog's script: draws the dialog the server describes and sends every click, key
// and paste to the server as an action; the server answers with the dialog as it then stands.
// Each pane is laid out once from its window description (rows of label and control, groups
// as fieldsets, in the description's order) and then only brought up to date, so the focus
// stays where it is. Nothing typed is kept here: an edit field shows what the server says it
// holds (passwords as one "*" per character).
'use strict';

const token = document.body.dataset.token;
let state = null;
let queue = Promise.resolve();
const views = [];          // per pane: { view, shape, controls: Map(key -> { json, node }) }
const openSummaries = new Set();
let lastField = null;      // the field of the last key action, for its refusal
let returnFocus = null;    // where the focus goes back to when the last alert closes

// What each Security field takes, told before the user runs into it: the server fills this in
// from the table of the Security fields.
const fieldLimits = /*SECURITY_FIELD_HINTS*/ {};

// Controls that look like the general settings but send nothing to the printer.
const printerOnlyNotes = {
  VQDuplex: 'Sends nothing to the printer; the dialog only checks it against the paper type. ' +
            'To print on both sides, use Two-Sided under General.',
  VQCollate: 'Sends nothing to the printer. To collate copies, use Collate Copies under ' +
             'General.',
};

const genericReason = 'Not available with the current settings';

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
    apply(answer, action);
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

// A control's text without the trailing colon a check box or caption should not have.
function plain(text) {
  return (text || '').replace(/\s*:\s*$/, '');
}

// A page-wide unique, valid id for a control's element.
function domId(prefix, key) {
  return prefix + '-' + String(key).replace(/[^A-Za-z0-9_-]/g, '_');
}

function controlKey(pane, json) {
  return json.id || (pane.title + ':' + JSON.stringify(json.bounds));
}

function parentKey(pane, json) {
  if (json.parent === null || json.parent === undefined) return null;
  return typeof json.parent === 'string' ? json.parent : pane.title + ':' + JSON.stringify(json.parent);
}

// ---- fields -------------------------------------------------------------------------------

const namedKeys = new Set(['Backspace', 'Delete', 'ArrowLeft', 'ArrowRight', 'ArrowUp',
                           'ArrowDown', 'Home', 'End']);

function enabledFields() {
  return [...document.querySelectorAll('[data-pane-view]:not([hidden]) input[data-field]')]
    .filter((input) => !input.disabled);
}

// Keys and pastes in a field go to the server; the field never takes input by itself. Text
// that arrives without a key per character (a phone's keyboard, an input method, a drop) goes
// as a paste, so that the field's filter and length check apply to it.
function wireField(input, name) {
  input.addEventListener('focus', () => {
    if (state && state.focus !== name) send({ action: 'focus', field: name });
  });
  input.addEventListener('keydown', (event) => {
    if (event.isComposing || event.key === 'Unidentified' || event.key === 'Process') return;
    if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'v') return;  // paste
    if (event.key === 'Tab') {
      // The toolkit moves among the window's fields; past the chain's ends the browser does.
      const fields = enabledFields();
      const at = fields.indexOf(input);
      const last = event.shiftKey ? at <= 0 : at === fields.length - 1;
      if (last) {
        send({ action: 'leave' });
        return;
      }
      event.preventDefault();
      lastField = name;
      send({ action: 'key', field: name, key: 'Tab', shift: event.shiftKey });
      return;
    }
    if (event.key === 'Enter' || event.key === 'Escape') return;  // the dialog's buttons
    if (event.ctrlKey || event.metaKey || event.altKey) {
      event.preventDefault();
      return;
    }
    event.preventDefault();
    lastField = name;
    if (namedKeys.has(event.key)) {
      send({ action: 'key', field: name, key: event.key, shift: event.shiftKey });
    } else if ([...event.key].length === 1) {
      send({ action: 'key', field: name, key: event.key });
    }
  });
  input.addEventListener('paste', (event) => {
    event.preventDefault();
    lastField = name;
    send({ action: 'paste', field: name, text: event.clipboardData.getData('text/plain') });
  });
  input.addEventListener('beforeinput', (event) => {
    if (event.inputType === 'insertCompositionText') return;  // sent when composition ends
    event.preventDefault();
    const text = event.data || (event.dataTransfer && event.dataTransfer.getData('text/plain'));
    if (event.inputType.startsWith('insert') && text) {
      lastField = name;
      send({ action: 'paste', field: name, text });
    } else if (event.inputType.startsWith('delete')) {
      lastField = name;
      send({ action: 'key', field: name,
             key: event.inputType.endsWith('Forward') ? 'Delete' : 'Backspace' });
    }
  });
  input.addEventListener('compositionstart', () => {
    input.dataset.composing = 'true';
  });
  input.addEventListener('compositionend', (event) => {
    delete input.dataset.composing;
    input.value = input.dataset.shown || '';
    if (event.data) {
      lastField = name;
      send({ action: 'paste', field: name, text: event.data });
    }
  });
  // Whatever still reaches the field another way is put back as it was.
  input.addEventListener('input', () => {
    if (!input.dataset.composing) input.value = input.dataset.shown || '';
  });
}

// ---- building a pane ----------------------------------------------------------------------

// Orders controls as they read: by rows (controls whose tops lie within 8 pixels), then left
// to right.
function readingOrder(controls) {
  const sorted = [...controls].sort((a, b) => a.bounds[0] - b.bounds[0] || a.bounds[1] - b.bounds[1]);
  const rows = [];
  for (const control of sorted) {
    const row = rows[rows.length - 1];
    if (row && Math.abs(row[0].bounds[0] - control.bounds[0]) <= 8) row.push(control);
    else rows.push([control]);
  }
  return rows.flatMap((row) => row.sort((a, b) => a.bounds[1] - b.bounds[1]));
}

function makePopup(entry, labelId) {
  const select = element('select', { id: entry.domId, 'data-keyword': entry.json.keyword,
                                     'aria-labelledby': labelId,
                                     'aria-describedby': entry.domId + '-note' });
  for (const item of entry.json.items) {
    select.append(element('option', { value: item.value }, item.text));
  }
  select.addEventListener('change', () => {
    send({ action: 'choose', keyword: entry.json.keyword, choice: select.value });
  });
  return select;
}

function makeCheckBox(entry) {
  const label = element('label', { class: 'check' });
  const input = element('input', { type: 'checkbox', id: entry.domId,
                                   'data-keyword': entry.json.keyword, value: entry.json.on,
                                   'aria-describedby': entry.domId + '-note' });
  input.dataset.on = entry.json.on;
  input.dataset.off = entry.json.off;
  input.addEventListener('click', () => {
    send({ action: 'choose', keyword: input.dataset.keyword,
           choice: input.checked ? input.dataset.on : input.dataset.off });
  });
  label.append(input, element('span', {}, plain(entry.json.title)));
  const box = element('div', { class: 'check-row' });
  box.append(label);
  const explained = printerOnlyNotes[entry.json.keyword];
  if (explained) {
    box.append(element('small', { class: 'explain', id: entry.domId + '-explain' }, explained));
    input.setAttribute('aria-describedby', entry.domId + '-explain ' + entry.domId + '-note');
  }
  box.append(element('small', { id: entry.domId + '-note', class: 'note' }));
  return box;
}

function makeRadio(entry, labelId) {
  const group = element('div', { role: 'radiogroup', id: entry.domId, 'aria-labelledby': labelId,
                                 class: 'radios' });
  entry.json.items.forEach((item, index) => {
    const label = element('label', { class: 'check' });
    const input = element('input', { type: 'radio', name: entry.domId, value: String(index + 1) });
    input.addEventListener('change', () => {
      send({ action: 'radio', control: entry.json.id, item: index + 1 });
    });
    label.append(input, element('span', {}, item.text));
    group.append(label);
  });
  return group;
}

function makeField(entry, labelId) {
  const limit = fieldLimits[entry.json.field] || '';
  const input = element('input', { type: entry.json.password ? 'password' : 'text',
                                   id: entry.domId, 'data-field': entry.json.field,
                                   autocomplete: 'off', spellcheck: 'false', autocapitalize: 'off',
                                   'aria-labelledby': labelId,
                                   'aria-describedby': entry.domId + '-limit ' + entry.domId +
                                                       '-error ' + entry.domId + '-note' });
  wireField(input, entry.json.field);
  const box = element('div', { class: 'field' });
  box.append(input, element('small', { id: entry.domId + '-limit', class: 'limit' }, limit),
             element('small', { id: entry.domId + '-error', class: 'refused', 'aria-live': 'polite' }));
  return box;
}

// One row of the grid: a label and its control, or a control across both columns.
function row(labelNode, controlNode, note) {
  const line = element('div', { class: 'row' });
  if (labelNode) line.append(labelNode);
  const cell = element('div', { class: labelNode ? 'cell' : 'cell wide' });
  cell.append(controlNode);
  if (note) cell.append(note);
  line.append(cell);
  return line;
}

// Builds the rows of one container (the pane, or a group) into parent.
function buildContainer(entries, parent, paneIndex) {
  const ordered = readingOrder(entries.map((entry) => entry.json)).map(
    (json) => entries.find((entry) => entry.json === json));
  // A group captioned like a check box beside it takes that check box as its legend.
  const legends = new Map();
  for (const group of ordered.filter((e) => e.json.kind === 'group')) {
    const box = ordered.find((e) => e.json.kind === 'checkbox' &&
                                    plain(e.json.title) === plain(group.json.title));
    if (box) legends.set(group, box);
  }
  const legendBoxes = new Set(legends.values());
  let checks = null;  // the block that gathers consecutive check boxes
  for (let i = 0; i < ordered.length; ++i) {
    const entry = ordered[i];
    const json = entry.json;
    if (legendBoxes.has(entry)) continue;
    if (json.kind !== 'checkbox') checks = null;
    if (json.kind === 'checkbox') {
      if (!checks) {
        checks = element('div', { class: 'checks' });
        parent.append(row(null, checks));
      }
      entry.node = makeCheckBox(entry);
      checks.append(entry.node);
      continue;
    }
    if (json.kind === 'group') {
      const fieldset = element('fieldset', { id: entry.domId });
      const legend = element('legend');
      const box = legends.get(entry);
      if (box) {
        box.node = makeCheckBox(box);
        legend.append(box.node);
        entry.legendBox = box;
      } else {
        legend.append(element('span', { class: 'caption' }, plain(json.title)));
      }
      fieldset.append(legend);
      const inner = element('div', { class: 'rows' });
      fieldset.append(inner);
      buildContainer(entry.children, inner, paneIndex);
      entry.node = fieldset;
      parent.append(row(null, fieldset));
      continue;
    }
    if (json.kind === 'label') {
      // A label names the control that follows it on its row or right below it.
      const next = ordered[i + 1];
      if (next && ['popup', 'field', 'radio'].includes(next.json.kind) &&
          (next.json.kind === 'field' || !next.json.title) &&
          next.json.bounds[0] - json.bounds[2] < 12) {
        const labelNode = element('label', { id: entry.domId, for: next.domId, class: 'label' },
                                  json.title);
        entry.node = labelNode;
        next.labelEntry = entry;
        continue;
      }
      entry.node = element('span', { id: entry.domId, class: 'label' }, json.title);
      parent.append(row(null, entry.node));
      continue;
    }
    // A pop-up, field or radio group: its own title, or the label just before it.
    let labelNode;
    let labelId;
    if (entry.labelEntry) {
      labelNode = entry.labelEntry.node;
      labelId = entry.labelEntry.domId;
    } else {
      labelId = entry.domId + '-label';
      labelNode = element(json.kind === 'radio' ? 'span' : 'label',
                          { id: labelId, class: 'label', for: json.kind === 'radio' ? null : entry.domId },
                          (json.kind === 'field' ? '' : json.title) || json.keyword || json.field || '');
    }
    if (json.kind === 'popup') {
      entry.node = makePopup(entry, labelId);
      const note = element('small', { id: entry.domId + '-note', class: 'note' });
      const line = row(labelNode, entry.node, note);
      const explained = printerOnlyNotes[json.keyword];
      if (explained) {
        note.before(element('small', { class: 'explain', id: entry.domId + '-explain' }, explained));
        entry.node.setAttribute('aria-describedby',
                                entry.domId + '-explain ' + entry.domId + '-note');
      }
      parent.append(line);
    } else if (json.kind === 'field') {
      entry.node = makeField(entry, labelId);
      parent.append(row(labelNode, entry.node, element('small', { id: entry.domId + '-note', class: 'note' })));
    } else if (json.kind === 'radio') {
      entry.node = makeRadio(entry, labelId);
      parent.append(row(labelNode, entry.node));
    }
  }
}

// A pane's shape: which controls it shows, of what kind, in which group. The view is built
// again only when that changes.
function shapeOf(pane) {
  return JSON.stringify(pane.controls.map((c) => [c.id, c.kind, c.parent, c.bounds]));
}

function buildPane(pane, index, view) {
  const entries = new Map();
  for (const json of pane.controls) {
    const key = controlKey(pane, json);
    entries.set(key, { json, key, domId: domId('c' + index, key), children: [] });
  }
  const top = [];
  for (const entry of entries.values()) {
    const parent = entries.get(parentKey(pane, entry.json));
    (parent ? parent.children : top).push(entry);
  }
  const rows = element('div', { class: 'rows' });
  buildContainer(top, rows, index);
  view.replaceChildren(rows);
  return entries;
}

// ---- bringing controls up to date ---------------------------------------------------------

// The reason a disabled choice or control gives, or the generic one.
function reasonOf(json, group) {
  if (json.reason) return json.reason;
  if (group && group.legendBox && group.legendBox.json.value === 0) {
    return 'turn on ' + plain(group.legendBox.json.title) + ' first';
  }
  return genericReason;
}

// The note of an unavailable control.
function unavailable(reason) {
  return reason === genericReason ? reason + '.' : 'Unavailable: ' + reason + '.';
}

function setNote(id, text) {
  const note = document.getElementById(id);
  if (note && note.textContent !== text) note.textContent = text;
}

function updateEntry(entry, group) {
  const json = entry.json;
  const node = entry.node;
  if (!node) return;
  const labelNode = entry.labelEntry ? entry.labelEntry.node
                                     : document.getElementById(entry.domId + '-label');
  if (labelNode) labelNode.classList.toggle('disabled', !json.enabled);
  switch (json.kind) {
    case 'group':
      node.classList.toggle('disabled', !json.enabled);
      break;
    case 'label':
      node.textContent = json.title;
      node.classList.toggle('disabled', !json.enabled);
      break;
    case 'popup': {
      node.disabled = !json.enabled;
      const blocked = new Map();  // reason -> the choices it blocks
      json.items.forEach((item, index) => {
        const option = node.options[index];
        if (!option) return;
        option.disabled = !item.enabled;
        const why = item.enabled ? '' : (item.reason || genericReason);
        if (option.title !== why) option.title = why;
        // The chosen item is what the pop-up shows, not an unavailable choice.
        if (!item.enabled && index !== json.value - 1) {
          blocked.set(why, [...(blocked.get(why) || []), item.text]);
        }
      });
      node.selectedIndex = json.value - 1;  // value 0: no item chosen
      const reasons = [...blocked].map(([why, items]) => items.join(', ') + ': ' + why + '.');
      // A pop-up greyed out as a whole without a reason of its own says why its choices are.
      const choicesNote = reasons.length ? 'Unavailable choices. ' + reasons.join(' ') : '';
      const note = !json.enabled
                       ? (json.reason || !choicesNote ? unavailable(json.reason || genericReason)
                                                       : choicesNote)
                       : choicesNote;
      setNote(entry.domId + '-note', note);
      node.title = !json.enabled ? note : '';
      break;
    }
    case 'checkbox': {
      const input = node.querySelector('input');
      input.disabled = !json.enabled;
      input.checked = json.value !== 0;
      node.classList.toggle('disabled', !json.enabled);
      const why = json.enabled ? '' : unavailable(reasonOf(json, null));
      setNote(entry.domId + '-note', why);
      node.title = why;
      break;
    }
    case 'radio':
      node.querySelectorAll('input').forEach((input, index) => {
        input.disabled = !json.enabled || !json.items[index].enabled;
        input.checked = json.value === index + 1;
      });
      node.classList.toggle('disabled', !json.enabled);
      break;
    case 'field': {
      const input = node.querySelector('input');
      input.disabled = !json.enabled;
      input.dataset.shown = json.title;
      if (input.value !== json.title) input.value = json.title;
      const why = json.enabled ? '' : unavailable(reasonOf(json, group));
      setNote(entry.domId + '-note', why);
      input.title = why;
      break;
    }
    default:
      break;
  }
}

function drawTabs() {
  const tabs = document.getElementById('tabs');
  if (tabs.children.length !== state.panes.length) {
    tabs.replaceChildren();
    state.panes.forEach((pane, index) => {
      const tab = element('button', { type: 'button', role: 'tab', id: 'tab-' + index,
                                      'aria-controls': 'pane-' + index, 'data-pane': pane.title },
                          pane.title);
      tab.addEventListener('click', () => send({ action: 'show', pane: index }));
      tab.addEventListener('keydown', (event) => {
        const count = state.panes.length;
        const to = { ArrowRight: index + 1, ArrowLeft: index - 1 + count, Home: 0,
                     End: count - 1 }[event.key];
        if (to === undefined) return;
        event.preventDefault();
        const next = tabs.children[to % count];
        next.focus();
        send({ action: 'show', pane: to % count });
      });
      tabs.append(tab);
    });
  }
  state.panes.forEach((pane, index) => {
    const tab = tabs.children[index];
    tab.setAttribute('aria-selected', String(pane.shown));
    tab.tabIndex = pane.shown ? 0 : -1;
  });
}

function drawPanes() {
  const container = document.getElementById('panes');
  state.panes.forEach((pane, index) => {
    let known = views[index];
    if (!known) {
      const view = element('section', { class: 'pane', id: 'pane-' + index, role: 'tabpanel',
                                        'aria-labelledby': 'tab-' + index,
                                        'data-pane-view': pane.title });
      container.append(view);
      known = views[index] = { view, shape: null, entries: null };
    }
    known.view.hidden = !pane.shown;
    const shape = shapeOf(pane);
    if (shape !== known.shape) {
      known.entries = buildPane(pane, index, known.view);
      known.shape = shape;
      for (const entry of known.entries.values()) entry.text = null;
    }
    for (const json of pane.controls) {
      const entry = known.entries.get(controlKey(pane, json));
      const text = JSON.stringify(json);
      if (entry.text === text) continue;  // unchanged
      entry.json = json;
      entry.text = text;
    }
    // Everything is brought up to date: a control's reason may depend on its group's box.
    for (const entry of known.entries.values()) {
      updateEntry(entry, known.entries.get(parentKey(pane, entry.json)));
    }
  });
}

// ---- general settings ---------------------------------------------------------------------

const generalTitles = { paper: 'Paper Size', source: 'Paper Source', duplex: 'Two-Sided',
                        collate: 'Collate Copies', copies: 'Copies' };

function buildGeneral(general) {
  const rows = document.getElementById('general-rows');
  rows.replaceChildren();
  for (const name of ['copies', 'paper', 'source', 'duplex', 'collate']) {
    const setting = general[name];
    if (!setting) continue;
    const id = 'general-' + name;
    if (name === 'collate') {
      const label = element('label', { class: 'check' });
      const input = element('input', { type: 'checkbox', id, 'data-setting': name });
      input.addEventListener('change', () => {
        send({ action: 'setting', setting: name, value: input.checked ? 'on' : 'off' });
      });
      label.append(input, element('span', {}, generalTitles[name]));
      rows.append(row(null, label));
      continue;
    }
    const label = element('label', { for: id, class: 'label' }, generalTitles[name] + ':');
    let control;
    if (name === 'copies') {
      control = element('input', { type: 'number', id, min: '1', max: '9999', step: '1',
                                   inputmode: 'numeric', 'data-setting': name });
      control.addEventListener('change', () => {
        const copies = Number(control.value);
        if (Number.isInteger(copies) && copies >= 1 && copies <= 9999) {
          send({ action: 'setting', setting: name, value: copies });
        } else {
          control.value = String(state.general.copies.value);
          showRefusal('Copies: a number from 1 to 9999.');
        }
      });
    } else {
      control = element('select', { id, 'data-setting': name, 'aria-describedby': id + '-note' });
      for (const item of setting.items) {
        const why = item.enabled === false ? (item.reason || genericReason) : '';
        control.append(element('option', { value: item.value, disabled: item.enabled === false,
                                           title: why || null }, item.text));
      }
      control.addEventListener('change', () => {
        send({ action: 'setting', setting: name, value: control.value });
      });
    }
    const note = name === 'copies' ? null : element('small', { id: id + '-note', class: 'note' });
    if (note) {
      const reasons = new Map();  // reason -> the choices it rules out
      for (const item of setting.items || []) {
        if (item.enabled !== false) continue;
        const why = item.reason || genericReason;
        reasons.set(why, [...(reasons.get(why) || []), item.text]);
      }
      // In the words the panes use for their pop-ups' unavailable choices.
      const texts = [...reasons].map(([why, items]) => items.join(', ') + ': ' + why + '.');
      note.textContent = texts.length ? 'Unavailable choices. ' + texts.join(' ') : '';
    }
    rows.append(row(label, control, note));
  }
}

function drawGeneral() {
  const general = state.general || {};
  // Items with their greyed states and reasons: a change to any rebuilds the settings.
  const shape = JSON.stringify(Object.fromEntries(
    Object.entries(general).map(([name, setting]) => [name, setting.items || null])));
  const rows = document.getElementById('general-rows');
  if (rows.dataset.shape !== shape) {
    buildGeneral(general);
    rows.dataset.shape = shape;
  }
  for (const [name, setting] of Object.entries(general)) {
    const control = rows.querySelector('[data-setting="' + name + '"]');
    if (!control) continue;
    if (name === 'collate') control.checked = setting.value;
    else if (document.activeElement !== control || name !== 'copies') control.value = String(setting.value);
  }
}

// ---- summary, focus, alerts, the end -------------------------------------------------------

function drawSummaries() {
  const list = document.getElementById('summary-list');
  const text = JSON.stringify(state.panes.map((pane) => [pane.shown, pane.summary]));
  if (list.dataset.drawn === text) return;
  list.dataset.drawn = text;
  list.replaceChildren();
  for (const pane of state.panes) {
    const details = element('details', { 'data-summary': pane.title });
    details.open = pane.shown || openSummaries.has(pane.title);
    details.addEventListener('toggle', () => {
      if (pane.shown) return;  // the shown pane's summary is open whatever was chosen
      if (details.open) openSummaries.add(pane.title);
      else openSummaries.delete(pane.title);
    });
    details.append(element('summary', {}, pane.title));
    const lines = element('dl');
    for (const line of pane.summary) lines.append(element('dt', {}, line.title),
                                                  element('dd', {}, line.value));
    details.append(lines);
    list.append(details);
  }
}

// Follows the dialog's focus while the user is in its fields; elsewhere the browser's stays.
function drawFocus() {
  if (!state.focus) return;
  const input = document.querySelector('input[data-field="' + CSS.escape(state.focus) + '"]');
  if (!input) return;
  const active = document.activeElement;
  const inFields = active && active.matches && active.matches('input[data-field]');
  if (inFields && active !== input) input.focus();
  if (document.activeElement === input && state.selection) {
    input.setSelectionRange(state.selection[0], state.selection[1]);
  }
}

// What else an alert's change did, in the words of the controls it changed.
function changedText(changed) {
  const parts = [];
  for (const change of changed || []) {
    if (change.label && change.text) {
      parts.push(change.label + ' is now ' + change.text);
      continue;
    }
    const control = document.querySelector('[data-keyword="' + CSS.escape(change.keyword) + '"]');
    let name = change.keyword;
    if (control) {
      const labelled = control.getAttribute('aria-labelledby');
      const label = labelled ? document.getElementById(labelled) : control.closest('label');
      if (label) name = plain(label.textContent);
    }
    parts.push(change.text ? name + ' is now ' + change.text : name + ' has no choice now');
  }
  return parts.length ? 'This also changed: ' + parts.join('; ') + '.' : '';
}

function closeAlert(message) {
  const box = document.getElementById('alerts');
  message.remove();
  if (box.querySelector('.message')) {
    box.querySelector('.message button').focus();
    return;
  }
  box.hidden = true;
  document.getElementById('dialog').inert = false;
  const back = returnFocus;
  returnFocus = null;
  if (back && back.isConnected && !back.disabled) back.focus();
}

function drawAlerts(alerts, changed) {
  if (!alerts || alerts.length === 0) return;
  const box = document.getElementById('alerts');
  if (box.hidden) returnFocus = document.activeElement;
  const also = changedText(changed);
  alerts.forEach((text, index) => {
    const id = 'alert-' + Date.now() + '-' + index;
    const message = element('div', { class: 'message', role: 'alertdialog', 'aria-modal': 'true',
                                     'aria-labelledby': id + '-title',
                                     'aria-describedby': id + '-text' });
    message.append(element('h2', { id: id + '-title' }, 'Print'),
                   element('p', { id: id + '-text' }, text + (also ? '\n' + also : '')));
    const ok = element('button', { type: 'button', class: 'default' }, 'OK');
    ok.addEventListener('click', () => closeAlert(message));
    message.append(ok);
    box.append(message);
  });
  box.hidden = false;
  document.getElementById('dialog').inert = true;
  box.querySelector('.message button').focus();
}

function drawEnd(outcome) {
  const box = document.getElementById('outcome');
  if (!box.hidden) return;
  const ok = outcome && outcome.ok;
  const text = !outcome ? 'This print dialog has ended.'
             : outcome.text === 'cancelled' ? 'Printing was cancelled: nothing was printed.'
             : ok ? 'The job was ' + outcome.text + '.'
             : 'The job could not be printed: ' + outcome.text;
  const message = element('div', { class: 'message', role: 'alertdialog', 'aria-modal': 'true',
                                   'aria-labelledby': 'outcome-title',
                                   'aria-describedby': 'outcome-text', 'data-ok': String(!!ok) });
  message.append(element('h2', { id: 'outcome-title' }, 'The print dialog has ended'),
                 element('p', { id: 'outcome-text' }, text),
                 element('p', { class: 'hint' }, 'You can close this page.'));
  const close = element('button', { type: 'button', class: 'default' }, 'Close Page');
  close.addEventListener('click', () => {
    window.close();
    // A page the browser will not close by script says so.
    message.querySelector('.hint').textContent = 'Close this tab or window to finish.';
  });
  message.append(close);
  box.replaceChildren(message);
  box.hidden = false;
  document.getElementById('dialog').inert = true;
  document.getElementById('print').disabled = true;
  document.getElementById('cancel').disabled = true;
  close.focus();
}

// What the job is and where it goes, at the top of the page.
function drawJob(job) {
  if (!job) return;
  const title = job.document ? 'Print \u201c' + job.document + '\u201d' : 'Print';
  const heading = document.getElementById('dialog-title');
  if (heading.textContent !== title) heading.textContent = title;
  const to = job.destination ? 'To ' + job.destination : '';
  const destination = document.getElementById('destination');
  if (destination.textContent !== to) destination.textContent = to;
  document.title = title;
}

// The choices the dialog changed by itself with the last action, and why, in a polite live
// region by the buttons (an alert says them itself). A later choice or setting clears them.
function drawChanges(answer, action) {
  const region = document.getElementById('changes');
  const changed = answer.changed || [];
  const alerted = answer.alerts && answer.alerts.length;
  if (changed.length && !alerted) {
    region.textContent = changed.map((change) => change.message).join(' ');
  } else if (changed.length || (action && ['choose', 'setting', 'radio'].includes(action.action))) {
    region.textContent = '';  // older changes no longer stand alone
  }
}

function apply(answer, action) {
  state = answer;
  drawJob(answer.job);
  drawGeneral();
  drawTabs();
  drawPanes();
  drawSummaries();
  drawFocus();
  // A key or paste the field refused is explained under the field.
  if (action && ['key', 'paste'].includes(action.action) && action.field === lastField) {
    const input = document.querySelector('input[data-field="' + CSS.escape(action.field) + '"]');
    const error = input && document.getElementById(input.id + '-error');
    if (error) {
      // The server names what was not taken (never a password's characters) and the rule.
      error.textContent = answer.refusal || '';
    }
    showRefusal('');
  } else {
    showRefusal(answer.refusal);
  }
  drawChanges(answer, action);
  drawAlerts(answer.alerts, answer.changed);
  if (answer.done) drawEnd(answer.outcome);
}

// ---- the dialog's buttons and keys -----------------------------------------------------------

// The footer with Print and Cancel sticks to the window's bottom: the browser keeps what it
// scrolls into view (a focused control, a found text) above it.
const footer = document.querySelector('#dialog > footer');
new ResizeObserver(() => {
  document.documentElement.style.scrollPaddingBottom = (footer.offsetHeight + 8) + 'px';
}).observe(footer);

document.getElementById('print').addEventListener('click', () => send({ action: 'print' }));
document.getElementById('cancel').addEventListener('click', () => send({ action: 'cancel' }));
document.addEventListener('keydown', (event) => {
  const alerts = document.getElementById('alerts');
  if (!alerts.hidden) {
    if (event.key === 'Escape' || event.key === 'Enter') {
      event.preventDefault();
      closeAlert(alerts.querySelector('.message'));
    } else if (event.key === 'Tab') {
      event.preventDefault();  // the alert keeps the focus
    }
    return;
  }
  if (!document.getElementById('outcome').hidden || event.defaultPrevented) return;
  const target = event.target;
  if (event.key === 'Escape') {
    event.preventDefault();
    document.getElementById('cancel').click();
  } else if (event.key === 'Enter' && !event.isComposing &&
             !target.closest('button, summary, select, a, [role="tab"]')) {
    // Enter presses the default button, Print.
    event.preventDefault();
    document.getElementById('print').click();
  }
});

fetch('/api/state?token=' + encodeURIComponent(token))
  .then((response) => response.json())
  .then((answer) => apply(answer, null))
  .catch((error) => showRefusal(String(error)));
